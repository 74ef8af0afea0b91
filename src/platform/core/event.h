// A UI or scene event: persistent calls bound in the scene file (a target
// object, an operation name and its argument) plus listeners added at run
// time. Invoking runs the bound calls in order, then the listeners.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/handle.h"
#include "platform/core/op_arg.h"

namespace tr {

struct OpCall {
  ObjectRef target;
  std::string type;  // component type on the target; empty = the first that declares `op`
  std::string op;
  OpArg arg;
};

class Event {
 public:
  using ListenerId = int;
  ListenerId addListener(std::function<void()> fn);
  void removeListener(ListenerId id);
  void removeAllListeners();  // run-time listeners only, as the bound calls are scene data
  size_t listenerCount() const { return listeners_.size(); }
  void invoke();

  std::vector<OpCall> calls;

 private:
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId next_ = 1;
};

// Calls an operation on the component of `type` (or the first declaring it)
// on the target; logs an error and returns false when nothing fits.
bool runOpCall(const OpCall& call);

template <>
struct FieldTraits<Event> {
  static bool load(const nlohmann::json& j, Event& v, LoadContext& ctx);
  static void copy(Event& d, const Event& s, CopyContext& ctx);
  static nlohmann::json dump(const Event& v);
};

}  // namespace tr
