// Static helpers of the garage: signed changes of the coin balance and a
// notice shown briefly. No state of its own.
#pragma once
#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace tr {

class UtilityHelper {
 public:
  // "Coins" += howMuch, with no lower bound: callers check the balance first.
  static void AddDeductCash(int32_t howMuch);
  // A timed routine, to be started on a component: after `initialWait`
  // seconds of real time shows `obj`, and `duration` real seconds later
  // hides it again. Real time, so a stopped game clock does not hold it up.
  static Routine ShowObjectForShortTime(ObjectRef obj, float initialWait, float duration);
};

}  // namespace tr
