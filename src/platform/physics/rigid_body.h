// A rigid body: makes its object move under physics. Mass, the kinematic
// switch (takes effect at once: a kinematic body stays where it is and only
// moves when code moves its object), gravity and velocity. The physics
// backend reads and writes these; without one they are plain data.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class RigidBody final : public Component {
 public:
  TR_COMPONENT(RigidBody)
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;  // physics never turns the body (cameras on bodies)
  float drag = 0.05f;
  float angularDrag = 0.3f;

  void setKinematic(bool k);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  void addImpulse(Vec3 impulse);
  // Teleports the body with its object (for spawns and resets).
  void moveTo(Vec3 position, Quat rotation);

  // Backend link: the id the physics world gave the body (0 = none).
  uint32_t bodyId = 0;
  Vec3 cachedVelocity{0}, cachedAngular{0};

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<RigidBody>& t);
};

}  // namespace tr
