// Colliders: box, sphere, capsule and mesh. A collider follows its object's
// transform; without a rigid body on the object or a parent it is static,
// and moving the object moves it. A trigger collider reports entering,
// staying and leaving instead of pushing. Disabling a collider (or its
// object) ends its events.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Mesh;
class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};

  // The rigid body this collider belongs to (on its object or a parent), or null.
  RigidBody* attachedRigidBody() const;

  // Backend link.
  uint32_t bodyId = 0;
  bool shapeDirty = true;  // the backend rebuilds the shape
  bool syncQueued = false;  // waiting in the backend's list of changed colliders

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  template <class T>
  static void reflectBase(TypeBuilder<T>& t) {
    t.field("isTrigger", &T::isTrigger).field("center", &T::center);
  }
};

class BoxCollider : public Collider {
 public:
  TR_COMPONENT(BoxCollider)
  Vec3 size{1};
  static void reflect(TypeBuilder<BoxCollider>& t) {
    reflectBase(t);
    t.field("size", &BoxCollider::size);
  }
};

class SphereCollider : public Collider {
 public:
  TR_COMPONENT(SphereCollider)
  float radius = 0.5f;
  static void reflect(TypeBuilder<SphereCollider>& t) {
    reflectBase(t);
    t.field("radius", &SphereCollider::radius);
  }
};

class CapsuleCollider : public Collider {
 public:
  TR_COMPONENT(CapsuleCollider)
  float radius = 0.5f;
  float height = 2;
  static void reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectBase(t);
    t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
  }
};

// Built from a mesh: the given one, or the mesh of the object's renderer.
// Setting a new mesh (or calling refresh after the mesh changed) rebuilds it.
class MeshCollider : public Collider {
 public:
  TR_COMPONENT(MeshCollider)
  std::shared_ptr<Mesh> sharedMesh;
  void setMesh(std::shared_ptr<Mesh> m);
  void refresh();
  void awake() override;
  static void reflect(TypeBuilder<MeshCollider>& t);
};

}  // namespace tr
