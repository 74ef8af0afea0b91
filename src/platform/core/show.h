// Shows or hides a scene object named by a field. The menu's scene content
// sets every panel it names; an unset or destroyed one is passed over, so a
// scene with a missing panel degrades instead of crashing.
#pragma once
#include "platform/core/game_object.h"

namespace tr {

inline void setShown(ObjectRef object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace tr
