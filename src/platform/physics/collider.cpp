#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_bridge.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(BoxCollider)
TR_REGISTER(SphereCollider)
TR_REGISTER(CapsuleCollider)
TR_REGISTER(MeshCollider)

RigidBody* Collider::attachedRigidBody() const { return gameObject().getComponentInParent<RigidBody>(); }

void Collider::onEnable() {
  if (auto* b = PhysicsBridge::current()) b->colliderChanged(*this);
}
void Collider::onDisable() {
  if (auto* b = PhysicsBridge::current()) b->colliderChanged(*this);
}
void Collider::onDestroy() {
  if (auto* b = PhysicsBridge::current()) b->colliderDestroyed(*this);
}

void MeshCollider::awake() {
  if (!sharedMesh)
    if (auto* r = gameObject().getComponent<MeshRenderer>()) sharedMesh = r->mesh;
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  reflectBase(t);
  t.field("sharedMesh", &MeshCollider::sharedMesh);
}

bool Physics::lineCast(Vec3 from, Vec3 to, LineHit* hit) {
  auto* b = PhysicsBridge::current();
  return b ? b->lineCast(from, to, hit) : false;
}

}  // namespace tr
