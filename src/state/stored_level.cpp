/*
 * Turns the stored level, counted from 1, into a pointer into the caller's list; a correction
 * applies to this lookup and is not written back.
 */
#include "state/stored_level.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {

const PrefabRef* storedLevelObject(const std::vector<PrefabRef>& list, const Component& who, std::string_view listName) {
  if (list.empty()) {
    who.logError(std::string(listName) + " is empty; no level to copy");
    return nullptr;
  }
  const int count = int(list.size());
  int L = Prefs::getInt(keys::Level);
  if (L < 1 || L > count) {
    // With 12 entries, 0 becomes 1 and 40 becomes 12. The empty-list return above keeps the upper
    // bound at 1 or more.
    int nearest = std::clamp(L, 1, count);
    who.logWarning("stored Level " + std::to_string(L) + " is outside " + std::string(listName) + " (1.." +
                   std::to_string(count) + "); using level " + std::to_string(nearest));
    L = nearest;
  }
  return &list[size_t(L - 1)];
}

}  // namespace tr
