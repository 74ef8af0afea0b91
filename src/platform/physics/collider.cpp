/*
 * Connects collider components to the current PhysicsBridge: each change of state is passed on as
 * a notification, and the bridge does the physics work. Without a bridge the notifications are
 * dropped and line casts find nothing.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_bridge.h"
#include "platform/physics/rigid_body.h"
#include "platform/mesh/mesh.h"

namespace tr {
TR_REGISTER(BoxCollider)
TR_REGISTER(SphereCollider)
TR_REGISTER(CapsuleCollider)
TR_REGISTER(MeshCollider)

RigidBody* Collider::attachedRigidBody() const {
  // RigidBody is final, so its exact type tells it: no cast per component
  // of every object up the chain (a level asks this for each of its colliders).
  const TypeInfo* rigid = &RigidBody::staticType();
  // The search starts at the collider's own object, so the nearest body up the chain wins. A body
  // already marked destroyed is passed over.
  for (const GameObject* o = &gameObject(); o; o = o->parent().get())
    for (auto& c : o->components())
      if (&c->type() == rigid && !c->destroyed()) return static_cast<RigidBody*>(c.get());
  return nullptr;
}

void Collider::onEnable() {
  if (auto* b = PhysicsBridge::current()) b->colliderChanged(*this);
}
void Collider::onDisable() {
  if (auto* b = PhysicsBridge::current()) b->colliderChanged(*this);
}
void Collider::onDestroy() {
  if (auto* b = PhysicsBridge::current()) b->colliderDestroyed(*this);
}

// A mesh that is already set is kept; otherwise the first live MeshSource on the object supplies
// it, even if what it returns is null.
void MeshCollider::awake() {
  if (!sharedMesh)
    for (auto& c : gameObject().components())
      if (auto* source = dynamic_cast<const MeshSource*>(c.get()); source && !c->destroyed()) {
        sharedMesh = source->sourceMesh();
        break;
      }
}

void MeshCollider::setMesh(std::shared_ptr<Mesh> m) {
  sharedMesh = std::move(m);
  refresh();
}

void MeshCollider::refresh() {
  // Set before the bridge is told, and even when there is none, so the need to rebuild is not
  // lost.
  shapeDirty = true;
  if (auto* b = PhysicsBridge::current()) b->colliderReshaped(*this);
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  reflectBase(t);
  t.field("sharedMesh", &MeshCollider::sharedMesh);
}

// Without a bridge 'hit' is left untouched.
bool Physics::lineCast(Vec3 from, Vec3 to, LineHit* hit) {
  auto* b = PhysicsBridge::current();
  return b ? b->lineCast(from, to, hit) : false;
}

}  // namespace tr
