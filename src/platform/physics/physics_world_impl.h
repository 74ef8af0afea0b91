// PhysicsWorld's private state, shared by its body and vehicle halves.
// Internal to src/platform/physics.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/body_record.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_cache.h"
#include "platform/physics/slot_map.h"
#include "platform/physics/vehicle_record.h"

namespace tr {

// Bullet's world, refreshing in each step only the bounds of the bodies
// that move by themselves (dynamic ones) or are told to (kinematic ones).
// Static bodies, the level's scenery and its triggers, move only by
// setPose, which refreshes theirs at once; left alone, they settle in the
// broadphase's tree of resting things, which the step barely looks at.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct PhysicsWorld::Impl {
  // Bullet objects in construction order; destroyed in reverse after the
  // destructor has taken every body and vehicle out of the world.
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};

  ShapeCache shapes;
  SlotMap<BodyRecord> bodies;
  SlotMap<VehicleRecord> vehicles;
  ContactTracker contacts;
  std::vector<ContactEvent> events;
  // Parked bodies by the hash of their pose and shape kind.
  std::unordered_multimap<size_t, BodyId> parked;

  Impl();
  ~Impl();

  // Puts the body (back) into the broadphase with the collision filter its
  // current mode calls for.
  void addToWorld(BodyRecord& b);
  // Re-registers an enabled body after its mode changed, so Bullet's lists and
  // filters follow, and wakes what rested on it. Contact pairs survive: the
  // next step finds them again.
  void refreshInWorld(BodyRecord& b);
  // Takes a disabled body out of the world: a static one stays in the
  // broadphase with an empty filter (hidden), others leave it. show() undoes
  // either; inWorld() tells whether Bullet holds the body.
  void hide(BodyRecord& b);
  void show(BodyRecord& b);
  static bool inWorld(const BodyRecord& b) { return b.enabled || b.hidden; }
  // Out of the world entirely (a hidden body too), before its mode changes.
  void takeOut(BodyRecord& b);
  // A parked body matching the description, taken back under a new id; 0 when none.
  BodyId reclaim(const BodyDesc& desc, const btTransform& pose, uint64_t user);
  static size_t parkHash(ShapeKind kind, const btVector3& origin);

  // Wakes every body touching this one (before it vanishes or jumps away, so
  // sleepers resting on it do not hang in the air).
  void wakeTouching(const btCollisionObject* object);
  // Mass properties and flags for the record's current mode.
  void applyMode(BodyRecord& b);

  void vehicleEnabled(BodyId chassis, bool enabled);
  void removeVehiclesOf(BodyId chassis);
  // Drive, brake and resistance forces for the coming step of dt.
  void prepareVehicles(float dt);

  static std::string describe(BodyId id, uint64_t user);
  // Bullet's pools of contact manifolds and pair algorithms, sized for a
  // level's few touching pairs rather than its default 4,096 of each
  // (4.4 MiB, every page written when the pool is made). Beyond the pool
  // Bullet takes each one from the heap, so nothing is refused.
  static btDefaultCollisionConstructionInfo poolSizes();
};

}  // namespace tr
