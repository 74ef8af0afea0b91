// What the world keeps per body: the Bullet rigid body, the shape it owns and
// the caller's settings that Bullet does not hold in a usable form (the mass of
// a body that is kinematic right now, the enabled flag). Internal.
#pragma once
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/body_shape.h"

namespace tr {

struct BodyRecord {
  BodyShape shape;                  // declared first: outlives the body
  std::unique_ptr<btRigidBody> rb;  // never null
  float mass = 0.0f;
  bool kinematic = false;
  bool trigger = false;
  bool enabled = true;
  uint64_t user = 0;

  bool dynamic() const { return mass > 0.0f && !kinematic && !shape.concave; }
};

}  // namespace tr
