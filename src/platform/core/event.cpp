/*
 * Holds an event's bound calls and run-time listeners, and moves the bound calls to and from JSON.
 * Loading stores the operation names and arguments first and leaves the targets to deferred
 * setters. Invoking then picks a component on each target object and calls the operation by name,
 * so a gone target or a missing component costs only that one call.
 */
#include "platform/core/event.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace tr {

// Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a later
// listener.
Event::ListenerId Event::addListener(std::function<void()> fn) {
  listeners_.emplace_back(next_, std::move(fn));
  return next_++;
}

void Event::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void Event::removeAllListeners() { listeners_.clear(); }

void Event::invoke() {
  // Copies: a call may rebind the event it came from.
  std::vector<OpCall> c = calls;
  for (auto& call : c) runOpCall(call);
  // Copied only after the bound calls ran: a listener they add still runs in this invoke, while
  // one added by a listener waits for the next.
  auto l = listeners_;
  for (auto& [id, fn] : l) fn();
}

static Component* findTarget(GameObject& o, const std::string& type, const std::string& op) {
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (!type.empty() ? c->type().name == type : c->type().op(op) != nullptr) return c.get();
  }
  return nullptr;
}

bool runOpCall(const OpCall& call) {
  GameObject* o = call.target.get();
  if (!o) {
    Log::warning("Event", "the target of '" + call.op + "' is gone");
    return false;
  }
  Component* c = findTarget(*o, call.type, call.op);
  if (!c) {
    Log::error("Event@" + o->path(), "no component " + (call.type.empty() ? "" : call.type + " ") + "with '" +
                                          call.op + "'");
    return false;
  }
  return c->callOperation(call.op, call.arg);
}

bool FieldTraits<Event>::load(const nlohmann::json& j, Event& v, LoadContext& ctx) {
  v.calls.clear();
  if (!j.is_array()) return ctx.fail("expected a list of {\"target\", \"op\", \"arg\"} calls");
  // Sized once up front, because the deferred setters keep pointers into this vector; it must not
  // be resized before they run.
  v.calls.resize(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.pushField("[" + std::to_string(i) + "]");
    const auto& e = j[i];
    OpCall& call = v.calls[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string()) {
      ok = ctx.fail("a call needs \"target\" and \"op\"");
      ctx.popField();
      continue;
    }
    call.op = e["op"].get<std::string>();
    std::string path, type;
    if (!detail::splitRef(e["target"], path, type, ctx)) {
      ok = false;
      ctx.popField();
      continue;
    }
    call.type = type;
    // The load stands left of "&& ok" so that it still runs and reports its errors after an
    // earlier call failed.
    if (e.contains("arg")) ok = FieldTraits<OpArg>::load(e["arg"], call.arg, ctx) && ok;
    OpCall* slot = &call;
    ctx.deferObject(path, [slot](GameObject* o) -> std::string {
      slot->target = o->ref();
      if (!findTarget(*o, slot->type, slot->op))
        return "no component " + (slot->type.empty() ? std::string() : slot->type + " ") + "with operation '" +
               slot->op + "' on '" + o->path() + "'";
      return {};
    });
    ctx.popField();
  }
  return ok;
}

void FieldTraits<Event>::copy(Event& d, const Event& s, CopyContext& ctx) {
  d.calls = s.calls;
  // The argument can hold an object too, so both are remapped; otherwise the copy would keep
  // referring to the original's objects.
  for (auto& c : d.calls) {
    c.target = ctx.remap(c.target);
    if (auto* o = std::get_if<ObjectRef>(&c.arg.value)) c.arg.value = ctx.remap(*o);
  }
}

nlohmann::json FieldTraits<Event>::dump(const Event& v) {
  nlohmann::json a = nlohmann::json::array();
  for (auto& c : v.calls) {
    nlohmann::json e;
    e["target"] = FieldTraits<ObjectRef>::dump(c.target);
    e["op"] = c.op;
    if (!c.arg.empty()) e["arg"] = FieldTraits<OpArg>::dump(c.arg);
    a.push_back(e);
  }
  return a;
}

}  // namespace tr
