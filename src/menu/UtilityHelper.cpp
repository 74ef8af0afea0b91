/*
 * Changes the stored coin balance and times a brief notice.
 */
#include "menu/UtilityHelper.h"

#include "menu/show.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {

void UtilityHelper::AddDeductCash(int32_t howMuch) { Prefs::addInt(keys::Coins, howMuch); }

// With waits of 0.2 and 1.5, obj appears at 0.2 s and goes at 1.7 s.
Routine UtilityHelper::ShowObjectForShortTime(ObjectRef obj, float initialWait, float duration) {
  co_await waitRealSeconds(initialWait);
  setShown(obj, true);
  co_await waitRealSeconds(duration);
  setShown(obj, false);
}

}  // namespace tr
