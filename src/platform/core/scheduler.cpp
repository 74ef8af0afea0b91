/*
 * Drives coroutines and delayed operation calls for components. A started routine runs at once up
 * to its first wait and is stored only if it is still waiting; each tick then tests the stored
 * waits, resumes those that are due and arms their next wait. Owners are held as handle ids and
 * looked up again before use, so a destroyed component is noticed. An entry with an empty
 * coroutine handle is finished, and tick or prune sweeps it out later.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace tr {

Wait nextFrame() { return Wait{}; }
// The seconds stay relative here; arm adds the clock once the routine has suspended.
Wait waitSeconds(double s) {
  Wait w;
  w.kind = Wait::Kind::GameSeconds;
  w.seconds = s;
  return w;
}
Wait waitRealSeconds(double s) {
  Wait w;
  w.kind = Wait::Kind::RealSeconds;
  w.seconds = s;
  return w;
}
Wait waitUntil(std::function<bool()> c) {
  Wait w;
  w.kind = Wait::Kind::Until;
  w.condition = std::move(c);
  return w;
}
Wait waitFor(std::shared_ptr<AsyncOp> op) {
  Wait w;
  w.kind = Wait::Kind::Op;
  w.op = std::move(op);
  return w;
}

// The inner routine starts right here and may even finish before the outer one waits. Id 0
// (nothing started) is never running, so such a wait counts as over at the next test.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& r) {
  Wait w;
  w.kind = Wait::Kind::Routine;
  w.routine = Scheduler::current() ? Scheduler::current()->startNested(std::move(r)) : 0;
  return Awaiter{this, std::move(w)};
}

Scheduler::Scheduler(Time& time) : time_(time) {}

Scheduler::~Scheduler() {
  for (auto& e : routines_) destroyEntry(e);
}

// Entries hold bare coroutine handles, so the frame must be destroyed by hand. Clearing the handle
// makes a second call harmless and marks the entry as finished.
void Scheduler::destroyEntry(Entry& e) {
  if (e.h) e.h.destroy();
  e.h = {};
}

void Scheduler::arm(Entry& e) {
  Wait& w = e.h.promise().wait;
  e.armedFrame = time_.frameCount();
  if (w.kind == Wait::Kind::GameSeconds) e.until = time_.time() + w.seconds;
  if (w.kind == Wait::Kind::RealSeconds) e.until = time_.realTime() + w.seconds;
}

bool Scheduler::due(Entry& e) {
  Wait& w = e.h.promise().wait;
  switch (w.kind) {
    // Armed in frame 10, this is not due in a tick of frame 10, only from frame 11 on.
    case Wait::Kind::NextFrame: return time_.frameCount() > e.armedFrame;
    // The small tolerance absorbs rounding in the summed clock: a wait until 2.0 is due at
    // 1.999995.
    case Wait::Kind::GameSeconds: return time_.time() >= e.until - 1e-5;
    case Wait::Kind::RealSeconds: return time_.realTime() >= e.until - 1e-5;
    case Wait::Kind::Until: return !w.condition || w.condition();
    case Wait::Kind::Op: return !w.op || w.op->done;
    case Wait::Kind::Routine: return !running(w.routine);
  }
  return true;
}

void Scheduler::resume(Entry& e) {
  // Saved and restored because a nested start calls resume again from inside this one.
  HandleId saved = resumingOwner_;
  resumingOwner_ = e.owner;
  e.h.promise().hasWait = false;
  e.h.resume();
  resumingOwner_ = saved;
  if (e.h.done()) {
    if (e.h.promise().error) {
      std::string what = "routine failed";
      try {
        std::rethrow_exception(e.h.promise().error);
      } catch (const std::exception& ex) {
        what += std::string(": ") + ex.what();
      } catch (...) {
      }
      Component* c = World::current() ? World::current()->component(e.owner) : nullptr;
      Log::error(c ? c->logContext() : "Scheduler", what);
    }
    destroyEntry(e);
    return;
  }
  // Reached only while the coroutine is suspended; arm reads the promise, which is gone once the
  // frame is destroyed.
  arm(e);
}

RoutineId Scheduler::start(Component* owner, Routine r) {
  if (!r.valid() || !owner) return 0;
  Entry e;
  e.id = nextId_++;
  e.owner = owner->handleId();
  e.h = r.release();
  resume(e);
  if (!e.h) return e.id;  // finished without waiting
  // Appended after the first run, so a child started during that run sits before its parent, and
  // the parent sees it finish within the same tick. A child started later sits behind and is
  // noticed one tick later.
  routines_.push_back(e);
  return routines_.back().id;
}

RoutineId Scheduler::startNested(Routine r) {
  Component* owner = World::current() ? World::current()->component(resumingOwner_) : nullptr;
  return start(owner, std::move(r));
}

void Scheduler::stop(RoutineId id) {
  // Only empties the entry and leaves the vector's size alone, so the indexes tick is walking stay
  // valid.
  for (auto& e : routines_)
    if (e.id == id) destroyEntry(e);
}

void Scheduler::stopAll(const Component* owner) {
  if (!owner) return;
  for (auto& e : routines_)
    if (e.owner == owner->handleId()) destroyEntry(e);
}

bool Scheduler::running(RoutineId id) const {
  for (auto& e : routines_)
    if (e.id == id) return bool(e.h);
  return false;
}

void Scheduler::invoke(Component* owner, std::string_view op, double seconds) {
  if (!owner) return;
  const OpInfo* info = owner->type().op(op);
  // Checked when the call is asked for, so a wrong name is logged at once and not when the delay
  // runs out.
  if (!info || info->isRoutine || info->arg != ArgKind::None) {
    owner->logError("no operation '" + std::string(op) + "' without arguments to call later");
    return;
  }
  calls_.push_back({owner->handleId(), std::string(op), time_.time() + seconds, nextSeq_++});
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view op) {
  if (!owner) return;
  // An empty name matches every delayed call of this owner.
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner->handleId() && (op.empty() || c.op == op); });
}

bool Scheduler::isInvoking(const Component* owner, std::string_view op) const {
  if (!owner) return false;
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == owner->handleId() && (op.empty() || c.op == op); });
}

void Scheduler::tick() {
  World* world = World::current();
  // Routines started during this pass land beyond n and wait for the next tick.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].h) continue;
    Component* owner = world ? world->component(routines_[i].owner) : nullptr;
    // An inactive owner ends its routine for good; activating the object again does not continue
    // it. Delayed calls below do not test for activity.
    if (!owner || owner->destroyed() || !owner->gameObject().activeInHierarchy()) {
      destroyEntry(routines_[i]);
      continue;
    }
    if (!due(routines_[i])) continue;
    Entry e = routines_[i];  // resume may grow routines_
    resume(e);
    routines_[i].h = e.h;
    routines_[i].until = e.until;
    routines_[i].armedFrame = e.armedFrame;
  }
  std::erase_if(routines_, [](const Entry& e) { return !e.h; });

  // Delayed calls that are due, in the order they fall due.
  std::vector<Call> dueCalls;
  double now = time_.time() + 1e-5;
  // Due calls are moved to their own list first, since an operation may call invoke and grow
  // calls_. One that schedules itself again with no delay runs next tick.
  for (auto& c : calls_)
    if (c.at <= now) dueCalls.push_back(c);
  if (dueCalls.empty()) return;
  std::erase_if(calls_, [now](const Call& c) { return c.at <= now; });
  // A call due at 1.0 runs before one due at 1.5; at equal times the one asked for first goes
  // first.
  std::sort(dueCalls.begin(), dueCalls.end(),
            [](const Call& a, const Call& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
  for (auto& c : dueCalls) {
    // Looked up per call, because an earlier call in this batch may have destroyed the owner.
    Component* owner = world ? world->component(c.owner) : nullptr;
    if (!owner || owner->destroyed()) continue;
    owner->callOperation(c.op, OpArg{});
  }
}

void Scheduler::prune() {
  World* world = World::current();
  for (auto& e : routines_)
    if (!world || !world->component(e.owner)) destroyEntry(e);
  std::erase_if(routines_, [](const Entry& e) { return !e.h; });
  std::erase_if(calls_, [world](const Call& c) { return !world || !world->component(c.owner); });
}

}  // namespace tr
