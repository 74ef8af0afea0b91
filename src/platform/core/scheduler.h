// Runs timed routines and delayed calls on the main loop, once per frame
// after the frame's updates. Both belong to a component: they are dropped
// when it is destroyed (a scene unload destroys it); routines also stop when
// its object is deactivated. Game-time waits and delayed calls follow the
// time scale; real-time waits do not. Owned by the Engine; main thread
// only. A routine or delayed call may do what an update may (see
// component.h): ask for a scene load, never load one at once.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace tr {

class Time;

class Scheduler {
 public:
  explicit Scheduler(Time& time);
  ~Scheduler();
  static Scheduler* current();  // the current engine's (null when none)

  RoutineId start(Component* owner, Routine r);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  bool running(RoutineId id) const;
  size_t routineCount() const { return routines_.size(); }

  void invoke(Component* owner, std::string_view op, double seconds);
  void cancelInvoke(const Component* owner, std::string_view op);
  bool isInvoking(const Component* owner, std::string_view op) const;
  size_t pendingCalls() const { return calls_.size(); }

  // One frame: resumes due routines, then runs due delayed calls.
  void tick();
  // Drops everything whose owner is gone (after a scene unload).
  void prune();

  // For nested routines: starts `r` under the owner of the routine being resumed.
  RoutineId startNested(Routine r);

 private:
  struct Entry {
    RoutineId id;
    HandleId owner;
    Routine::Handle h;
    double until = 0;  // for timed waits, absolute
    uint64_t armedFrame = 0;
    bool started = false;
  };
  struct Call {
    HandleId owner;
    std::string op;
    double at;
    uint64_t seq;
  };
  bool due(Entry& e);
  void resume(Entry& e);  // may append to routines_
  void arm(Entry& e);
  void destroyEntry(Entry& e);

  Time& time_;
  std::vector<Entry> routines_;
  std::vector<Call> calls_;
  RoutineId nextId_ = 1;
  uint64_t nextSeq_ = 1;
  HandleId resumingOwner_;
};

}  // namespace tr
