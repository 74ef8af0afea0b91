// Scene queries against the physics world.
#pragma once
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tr {

class Collider;

struct LineHit {
  Ref<Collider> collider;
  ObjectRef object;
  Vec3 point{0};
  float distance = 0;
};

class Physics {
 public:
  // The first solid collider on the segment from `from` to `to`.
  static bool lineCast(Vec3 from, Vec3 to, LineHit* hit = nullptr);
};

}  // namespace tr
