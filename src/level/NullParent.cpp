/*
 * Unparents its object once, at start, with the world pose kept.
 */
#include "level/NullParent.h"

#include "platform/core/game_object.h"

namespace tr {
TR_REGISTER(NullParent)

void NullParent::start() { gameObject().setParent(ObjectRef(), /*keepWorldPose=*/true); }

}  // namespace tr
