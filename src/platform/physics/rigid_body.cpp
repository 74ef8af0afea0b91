/*
 * Passes a body's changes to the current physics bridge and reads its velocities back from there.
 * The bridge is looked up on every call, so the body works before one exists and after it goes.
 * Without a bridge, velocities are read from the cached values that the setters fill.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_bridge.h"

namespace tr {
TR_REGISTER(RigidBody)

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity)
      .field("freezeRotation", &RigidBody::freezeRotation)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag);
}

void RigidBody::setKinematic(bool k) {
  isKinematic = k;
  if (auto* b = PhysicsBridge::current()) b->bodyChanged(*this);
}

Vec3 RigidBody::velocity() const {
  auto* b = PhysicsBridge::current();
  return b ? b->velocity(*this) : cachedVelocity;
}

void RigidBody::setVelocity(Vec3 v) {
  cachedVelocity = v;
  // The bridge takes both velocities in one call, so the present spin is read and handed back to
  // keep it.
  if (auto* b = PhysicsBridge::current()) b->setVelocity(*this, v, angularVelocity());
}

Vec3 RigidBody::angularVelocity() const {
  auto* b = PhysicsBridge::current();
  return b ? b->angularVelocity(*this) : cachedAngular;
}

void RigidBody::setAngularVelocity(Vec3 v) {
  cachedAngular = v;
  if (auto* b = PhysicsBridge::current()) b->setVelocity(*this, velocity(), v);
}

void RigidBody::addImpulse(Vec3 impulse) {
  // Without a bridge the impulse is lost: the cached velocity does not change.
  if (auto* b = PhysicsBridge::current()) b->addImpulse(*this, impulse);
}

void RigidBody::moveTo(Vec3 position, Quat rotation) {
  // The object moves first because teleport() gets only this component, not the new pose.
  transform().setPositionAndRotation(position, rotation);
  if (auto* b = PhysicsBridge::current()) b->teleport(*this);
}

void RigidBody::onEnable() {
  if (auto* b = PhysicsBridge::current()) b->bodyChanged(*this);
}
void RigidBody::onDisable() {
  if (auto* b = PhysicsBridge::current()) b->bodyChanged(*this);
}

}  // namespace tr
