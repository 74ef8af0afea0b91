// The game's rigid-body world on Bullet: bodies addressed by plain ids, one
// fixed step at a time, contact and trigger events after each step, segment
// casts, and raycast vehicles. It knows nothing about scene objects; callers
// keep their own id <-> object mapping (BodyDesc::user comes back in events).
//
// Things a caller must know:
//  - step(dt) advances exactly dt. The caller owns the one fixed-step
//    accumulator; Bullet's own interpolation/substepping is never used.
//  - Nothing changes mid-step. Events of the last step stay readable until the
//    next step, even while the caller removes bodies in reaction to them; ids in
//    events may then be stale, which alive() tells.
//  - Removing or disabling a body silently drops its contacts: no exit events
//    follow (a body removed inside a trigger just stops being reported).
//    Changing a body's trigger flag drops its pairs the same way.
//  - Triggers report dynamic and kinematic bodies; a static trigger ignores
//    static bodies, a moving (kinematic/dynamic) trigger sees them too.
//    Kinematic and static bodies never touch each other.
//  - Contacts and overlaps are read from Bullet's narrowphase contact
//    manifolds after the step (no ghost objects), so a triangle-mesh trigger
//    only notices bodies crossing its surface. A solid pair counts as
//    separated only after a few steps without contact (see ContactTracker).
//  - Roads: build the ground from tiles of moderate size (10-20 m boxes, up to
//    ~50 m) or a triangle mesh. Very large boxes make Bullet's contact
//    generation imprecise (ray casts against them are exact here, but cars
//    bumping into a kilometre-long box still suffer).
//  - Vehicles: the chassis faces local -Z with +X right. Controls take newtons
//    and radians; positive steer turns right. vehicleSpeed() is m/s along the
//    chassis forward axis (negative when reversing). Wheels are ray casts:
//    they treat whatever they stand on as fixed ground and never push it, and
//    the chassis' linearVelocity() between steps includes the suspension's
//    push for the next step (a parked car reads about +0.2 m/s upwards).
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

namespace tr {

class PhysicsWorld {
 public:
  using VehicleId = tr::VehicleId;
  using VehicleDesc = tr::VehicleDesc;
  using WheelDesc = tr::WheelDesc;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Returns 0 (and logs why) when the description has no usable shape or
  // non-finite values. Broken shapes among good ones are skipped with an error.
  BodyId addBody(const BodyDesc& desc);
  // Also removes vehicles built on the body.
  void removeBody(BodyId id);
  // Gives a body up like removeBody, but a static body of one shape is
  // parked instead: it leaves every contact, event and ray at once, yet
  // stays built, and addBody hands it back (under a new id) for a
  // description with the same shape, pose, flags and surface. A level
  // loaded again so gets its scenery back without a Bullet body being built
  // or put into the broadphase. Like every resting static body, a body
  // handed back pairs with bodies that move, not with ones asleep.
  // dropParked() removes the parked bodies nobody asked for; the caller runs
  // it before the next step.
  void parkBody(BodyId id);
  size_t dropParked();
  size_t parkedCount() const;
  bool alive(BodyId id) const;
  uint64_t user(BodyId id) const;
  // False while Bullet has put the (dynamic) body to sleep; static and stale
  // bodies read false too. Sleeping bodies do not move until something wakes them.
  bool awake(BodyId id) const;
  size_t bodyCount() const;
  // Distinct primitive shapes created so far; bodies of equal size share one.
  size_t sharedShapeCount() const;

  // Teleport: keeps velocities of dynamic bodies (and wakes them); moves the
  // collider of static/kinematic ones at once.
  void setPose(BodyId id, glm::vec3 position, glm::quat rotation);
  // Stale id: origin and identity.
  void pose(BodyId id, glm::vec3& position, glm::quat& rotation) const;

  // On: the body freezes where it is (velocities zeroed) and only moves by
  // setPose. Off: it is handed back to dynamics (if it has mass) and woken.
  void setKinematic(BodyId id, bool kinematic);
  bool kinematic(BodyId id) const;
  // Disabled bodies leave the broadphase (no contacts, events or ray hits) but
  // keep their pose and settings; their vehicles pause with them. (A static
  // one stays in Bullet's tree with an empty filter, which nothing matches.)
  void setEnabled(BodyId id, bool enabled);
  bool enabled(BodyId id) const;
  void setTrigger(BodyId id, bool trigger);
  bool trigger(BodyId id) const;
  // 0 makes the body static. Bodies holding a triangle mesh cannot get mass.
  void setMass(BodyId id, float mass);
  float mass(BodyId id) const;

  // Dynamic bodies only.
  void setVelocity(BodyId id, glm::vec3 linear, glm::vec3 angular);
  glm::vec3 linearVelocity(BodyId id) const;
  glm::vec3 angularVelocity(BodyId id) const;
  void applyCentralImpulse(BodyId id, glm::vec3 impulse);

  void setGravity(glm::vec3 gravity);

  void step(float dt);
  const std::vector<ContactEvent>& events() const;

  // First hit along the segment from 'from' to 'to'. Triggers are skipped
  // unless asked for; disabled bodies are never hit. A segment starting inside
  // a body does not hit that body.
  std::optional<RayHit> lineCast(glm::vec3 from, glm::vec3 to, bool hitTriggers = false) const;

  // Raycast vehicle on an existing dynamic chassis body. Returns 0 (logged) for
  // a missing/non-dynamic chassis or no wheels.
  VehicleId addVehicle(const VehicleDesc& desc);
  void removeVehicle(VehicleId id);
  bool vehicleAlive(VehicleId id) const;
  // engineForce: total newtons shared by the drive wheels (negative reverses).
  // brake: total braking force in newtons shared by all wheels; while braking
  // the engine force is ignored. steer: radians, > 0 turns right, clamped to
  // the vehicle's maxSteer.
  void setVehicleControls(VehicleId id, float engineForce, float brake, float steer);
  float vehicleSpeed(VehicleId id) const;  // m/s along the chassis forward (-Z)
  int wheelCount(VehicleId id) const;
  // World pose of wheel i: follows suspension, spin and steering. At rest its
  // rotation equals the chassis rotation (wheel axle along local X).
  void wheelPose(VehicleId id, int wheel, glm::vec3& position, glm::quat& rotation) const;
  bool wheelInContact(VehicleId id, int wheel) const;
  // Recovery: lifts the car, zeroes its velocities and keeps only its heading.
  void resetUpright(VehicleId id, float lift = 1.0f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tr
