// What the world keeps per body: the Bullet rigid body, the shape it owns and
// the caller's settings that Bullet does not hold in a usable form (the mass of
// a body that is kinematic right now, the enabled flag). Internal.
#pragma once
#include <memory>
#include <optional>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/body_shape.h"

namespace tr {

// What a static body of one shape was built from, so a parked one can be
// handed back for an identical description (see PhysicsWorld::parkBody).
// The pose is read from the body itself, as it may have moved since.
struct StaticSignature {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 halfExtents{0.0f}, scale{1.0f}, center{0.0f}, meshSourceScale{1.0f};
  float radius = 0.0f, height = 0.0f;
  std::weak_ptr<const void> meshSource;
  uint64_t meshSourceVersion = 0;
  float friction = 0.0f, restitution = 0.0f;
  bool trigger = false;
};

struct BodyRecord {
  BodyShape shape;                  // declared first: outlives the body
  std::unique_ptr<btRigidBody> rb;  // never null
  float mass = 0.0f;
  bool kinematic = false;
  bool trigger = false;
  bool enabled = true;
  // A disabled static body stays in Bullet's broadphase, matching nothing
  // (its collision filter is empty), rather than leaving it: taking it out
  // and putting it back costs a tree update each way.
  bool hidden = false;
  bool parked = false;  // given up by the caller; addBody may hand it back
  uint64_t user = 0;
  std::optional<StaticSignature> signature;  // static bodies of one parkable shape

  bool dynamic() const { return mass > 0.0f && !kinematic && !shape.concave; }
};

}  // namespace tr
