/*
 * Adds one fixed turn about local x on every update.
 */
#include "level/Rotate.h"

#include "platform/core/transform.h"

namespace tr {
TR_REGISTER(Rotate)

void Rotate::update() { transform().rotateLocal(Vec3(kDegreesPerFrame, 0, 0)); }

}  // namespace tr
