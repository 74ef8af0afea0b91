// Listener lists for the simulated ad networks' events, and AdRef, the
// handle through which game code holds an ad object. Both are main-thread
// only: the networks raise every event from the engine's main loop (see
// MainThreadQueue), never from inside a component's own call.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tr {

// A list of listeners called in the order they were added. A listener added
// with an owner component is dropped, silently, once that component has been
// destroyed, so a handler that captures `this` never runs on a dead object.
template <class... Args>
class AdSignal {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns an id for remove(); never 0.
  int add(Fn fn) { return addEntry({}, std::move(fn)); }
  int add(const Component* owner, Fn fn) {
    return addEntry(owner ? detail::componentId(owner) : HandleId{}, std::move(fn));
  }
  void remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
  }
  void clear() {
    for (auto& e : entries_) e.fn = nullptr;
  }
  // Live listeners.
  size_t size() const {
    size_t n = 0;
    for (auto& e : entries_)
      if (e.fn && ownerAlive(e)) ++n;
    return n;
  }

  // Network side. Calls every live listener; a listener added during the
  // call runs from the next raise on, one removed during it does not run.
  void raise(Args... args) {
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
      if (!entries_[i].fn) continue;
      if (!ownerAlive(entries_[i])) {
        entries_[i].fn = nullptr;
        continue;
      }
      Fn f = entries_[i].fn;  // the listener may remove itself
      f(args...);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }

 private:
  struct Entry {
    int id;
    HandleId owner;
    Fn fn;
  };
  int addEntry(HandleId owner, Fn fn) {
    entries_.push_back({++next_, owner, std::move(fn)});
    return next_;
  }
  static bool ownerAlive(const Entry& e) { return e.owner.empty() || detail::lookupComponent(e.owner) != nullptr; }
  std::vector<Entry> entries_;
  int next_ = 0;
};

// Every ad object of a network derives from this; destroy() marks it gone.
class AdObject {
 public:
  virtual ~AdObject() = default;
  bool destroyed() const { return destroyed_; }

 protected:
  bool destroyed_ = false;
};

// A handle to an ad object owned by its network. It reads empty once the ad
// has been destroyed or its network (engine) is gone; it never dangles.
template <class T>
class AdRef {
 public:
  AdRef() = default;
  explicit AdRef(std::weak_ptr<T> p) : p_(std::move(p)) {}
  T* get() const {
    auto s = p_.lock();
    return s && !static_cast<const AdObject&>(*s).destroyed() ? s.get() : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const AdRef& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
  void reset() { p_.reset(); }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace tr
