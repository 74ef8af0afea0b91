// Runs the Bullet world for the scene: builds bodies for colliders and rigid
// bodies as they are enabled, keeps static and kinematic bodies on their
// objects and dynamic objects on their bodies, steps once per fixed step,
// and sends contact and trigger events to the components of both sides:
// those on the collider's object and those on the object that carries its
// rigid body. Cars (objects with a VehicleController) run on the standard
// raycast car; the input their source wrote becomes forces here, and the
// wheel meshes follow the suspension. Each step looks only at what moved:
// the objects whose transforms changed since the last step (it watches the
// transform of every object a body follows) and the dynamic bodies.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_bridge.h"

namespace tr {

class PhysicsWorld;
class GameObject;

class PhysicsSystem : public EngineSystem, public PhysicsBridge, public TransformWatcher {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  const char* name() const override { return "physics"; }
  void fixedStep(float dt) override;

  PhysicsWorld& world() { return *world_; }
  size_t bodyCount() const { return bodies_.size(); }
  // How many objects bodies follow, and how many of them moved since the
  // last step: what the next step looks at.
  size_t followedCount() const { return followers_.size(); }
  size_t movedCount() const { return moved_.size(); }
  // What the last step's push of poses looked at: the moved objects it
  // found, and the bodies whose pose it set.
  struct PushCounts {
    size_t objects = 0;
    size_t bodies = 0;
  };
  PushCounts lastPush() const { return lastPush_; }

  // PhysicsBridge
  void bodyChanged(RigidBody&) override;
  void teleport(RigidBody&) override;
  Vec3 velocity(const RigidBody&) const override;
  Vec3 angularVelocity(const RigidBody&) const override;
  void setVelocity(RigidBody&, Vec3 lin, Vec3 ang) override;
  void addImpulse(RigidBody&, Vec3) override;
  void colliderChanged(Collider&) override;
  void colliderDestroyed(Collider&) override;
  void vehicleRecover(VehicleController&) override;
  bool lineCast(Vec3 from, Vec3 to, LineHit* hit) override;
  void colliderReshaped(Collider&) override;

  // TransformWatcher
  void transformChanged(GameObject& object) override;

 private:
  enum class Kind { Static, Dynamic, AttachedTrigger };
  struct Record {
    Kind kind;
    Ref<Collider> collider;  // static / attached trigger: its collider; dynamic: the first collider
    Ref<RigidBody> body;     // dynamic: the rigid body
    ObjectRef object;        // whose transform the body follows or drives
    Vec3 lastPos{0};
    Quat lastRot{1, 0, 0, 0};
    bool vehicle = false;
    uint64_t poseStamp = 0;  // the object's transform change stamp at the last push
  };
  struct Car {
    Ref<VehicleController> controller;
    uint32_t body = 0;
    uint32_t vehicle = 0;
    size_t routeSize = 0;
    float steer = 0;
    float lastSpeedValue = 0;
  };

  // Every record enters and leaves through these, which keep the lists of
  // dynamic bodies and of followed objects.
  void addRecord(uint32_t id, const Record& r);
  void eraseRecord(uint32_t id);
  void queue(Collider& c);
  void sync();
  void rebuild(RigidBody& rb);
  void buildStatic(Collider& c);
  void removeBody(uint32_t id);
  void pushPoses();
  void pullPoses();
  void driveCars(float dt);
  void afterStepCars();
  void dispatch();
  Quat bodyRotation(const Record& r, Quat objectRot) const;
  Quat objectRotation(const Record& r, Quat bodyRot) const;
  Vec3 bodyPosition(const Record& r, Vec3 objectPos, Quat objectRot) const;
  Vec3 objectPosition(const Record& r, Vec3 bodyPos, Quat objectRot) const;

  std::unique_ptr<PhysicsWorld> world_;
  std::unordered_map<uint32_t, Record> bodies_;
  // The dynamic bodies' ids, so pulling poses walks what moves, not every
  // static body of the level.
  std::vector<uint32_t> dynamic_;
  // The bodies that follow each object's transform (an object may carry
  // several colliders), and the followed objects whose transforms changed
  // since the last push (their handles read empty once destroyed).
  std::unordered_map<HandleId, std::vector<uint32_t>> followers_;
  std::vector<HandleId> moved_;
  std::vector<HandleId> movedScratch_;
  PushCounts lastPush_;
  std::vector<Ref<RigidBody>> dirtyBodies_;
  std::vector<Ref<Collider>> dirtyColliders_;
  std::vector<Car> cars_;
};

}  // namespace tr
