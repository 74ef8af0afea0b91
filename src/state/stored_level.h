// The one step from the stored "Level" to a level object: entry i of a list
// of level objects holds level i + 1. A stored level outside the list is
// taken to the nearest one, with a warning in the log.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/prefab_ref.h"

namespace tr {

class Component;

// The entry for the stored "Level" in `list` (`listName` names it in log
// lines written for `who`); null, with an error, when the list is empty.
const PrefabRef* storedLevelObject(const std::vector<PrefabRef>& list, const Component& who, std::string_view listName);

}  // namespace tr
