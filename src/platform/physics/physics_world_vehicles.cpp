// The raycast-vehicle half of PhysicsWorld.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace tr {

namespace {

constexpr const char* kLog = "PhysicsWorld";

bool finitePositive(float v) { return std::isfinite(v) && v > 0.0f; }
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// Brings every vehicle on this chassis in line with the chassis state and can be called
// repeatedly, since actions are added or removed only when v.inWorld differs from what is wanted.
// Setters call it after applyMode, which would otherwise leave the chassis free to fall asleep.
void PhysicsWorld::Impl::vehicleEnabled(BodyId chassis, bool enabledNow) {
  BodyRecord* b = bodies.get(chassis);
  vehicles.forEach([&](VehicleId, VehicleRecord& v) {
    if (v.chassis != chassis) return;
    bool want = b && enabledNow && b->dynamic();
    if (want && !v.inWorld) world.addAction(v.vehicle.get());
    if (!want && v.inWorld) world.removeAction(v.vehicle.get());
    v.inWorld = want;
    // A car must never fall asleep: its controls change without any contact
    // waking it.
    if (want) b->rb->forceActivationState(DISABLE_DEACTIVATION);
  });
}

// Goes by id rather than through forEach because it erases records on the way. The action is
// removed first, as erasing frees the vehicle Bullet points to.
void PhysicsWorld::Impl::removeVehiclesOf(BodyId chassis) {
  for (VehicleId id : vehicles.ids()) {
    VehicleRecord* v = vehicles.get(id);
    if (v->chassis != chassis) continue;
    if (v->inWorld) world.removeAction(v->vehicle.get());
    vehicles.erase(id);
  }
}

// Runs before each Bullet step and turns the controls stored in the record into per-wheel values,
// so the controls keep acting until setVehicleControls changes them.
void PhysicsWorld::Impl::prepareVehicles(float dt) {
  vehicles.forEach([&](VehicleId, VehicleRecord& v) {
    if (!v.inWorld) return;
    btRaycastVehicle& car = *v.vehicle;
    const int n = car.getNumWheels();
    bool grounded = false;
    for (int i = 0; i < n; ++i) {
      const btWheelInfo& wi = car.getWheelInfo(i);
      grounded = grounded || wi.m_raycastInfo.m_isInContact;
      // Bullet ignores a wheel's brake while it has engine force.
      bool braking = v.brakeForce > 0.0f;
      // The total is split over the drive wheels: 4000 N on two of them gives 2000 N each, and the
      // other wheels get 0.
      float engine = (!braking && v.desc.wheels[i].drive)
                         ? v.engineForce / float(std::max(1, v.driveWheels))
                         : 0.0f;
      car.applyEngineForce(engine, i);
      // Bullet takes the brake as the largest impulse per step, hence the factor dt. A total of
      // 6000 N on four wheels at dt = 1/60 gives 1500 N, or 25 N s, per wheel.
      car.setBrake(braking ? v.brakeForce / float(n) * dt : 0.0f, i);
    }
    btRigidBody* rb = car.getRigidBody();
    btVector3 vel = rb->getLinearVelocity();
    btScalar speed = vel.length();
    // Also keeps the division by speed below away from zero.
    if (speed > btScalar(1e-4)) {
      // Rolling resistance fades out below 1 m/s so a parked car does not jitter.
      btScalar rolling = grounded ? v.desc.rollingResistance * std::min(btScalar(1), speed) : btScalar(0);
      // With a drag coefficient of 0.4 and a rolling resistance of 200, a grounded car at 20 m/s
      // gets 160 + 200 = 360 N. At 0.5 m/s the rolling part is halved to 100 N, and in the air
      // only drag remains.
      btScalar force = v.desc.dragCoefficient * speed * speed + rolling;
      // Dividing by speed turns the velocity into a unit direction, so the applied force has
      // exactly the computed size and points against the motion.
      rb->applyCentralForce(-vel * (force / speed));
    }
  });
}

// Checks the chassis and all wheels before building anything, so a refused description leaves
// nothing behind.
VehicleId PhysicsWorld::addVehicle(const VehicleDesc& desc) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(desc.chassis);
  if (!b || !b->dynamic()) {
    Log::error(kLog, "addVehicle: chassis " + std::to_string(desc.chassis) +
                         (b ? " is not a dynamic body" : " does not exist") + "; vehicle not created");
    return 0;
  }
  if (desc.wheels.empty()) {
    Log::error(kLog, "addVehicle: no wheels; vehicle not created");
    return 0;
  }
  for (size_t i = 0; i < desc.wheels.size(); ++i) {
    const WheelDesc& wd = desc.wheels[i];
    bool ok = finitePositive(wd.radius) && finitePositive(wd.suspensionRest) && std::isfinite(wd.connection.x) &&
              std::isfinite(wd.connection.y) && std::isfinite(wd.connection.z);
    if (!ok) {
      Log::error(kLog, "addVehicle: wheel " + std::to_string(i) +
                           " needs a finite connection and a positive radius and rest length; vehicle not created");
      return 0;
    }
  }

  VehicleRecord rec;
  rec.chassis = desc.chassis;
  rec.desc = desc;
  // NaN becomes 0.6 and negative values become 0. setVehicleControls clamps to the range from
  // -maxSteer to maxSteer, which is valid only while this is not negative.
  rec.desc.maxSteer = std::max(0.0f, finiteOr(desc.maxSteer, 0.6f));
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = desc.suspensionStiffness;
  tuning.m_suspensionCompression = desc.dampingCompression;
  tuning.m_suspensionDamping = desc.dampingRelaxation;
  // Bullet wants centimetres here: 0.3 m becomes 30.
  tuning.m_maxSuspensionTravelCm = desc.maxSuspensionTravel * 100.0f;
  tuning.m_frictionSlip = desc.frictionSlip;
  tuning.m_maxSuspensionForce = desc.maxSuspensionForce;
  // The vehicle keeps a plain pointer to the raycaster, so the record owns both, and moving the
  // record into the slot map leaves their addresses unchanged.
  rec.raycaster = std::make_unique<VehicleRaycaster>(w.world, b->rb.get());
  rec.vehicle = std::make_unique<btRaycastVehicle>(tuning, b->rb.get(), rec.raycaster.get());
  // Axis indices for right, up and forward: X, Y and Z.
  rec.vehicle->setCoordinateSystem(0, 1, 2);
  // Wheels are added in description order, so Bullet's wheel i is desc.wheels[i]; prepareVehicles
  // and setVehicleControls index both lists with the same i.
  for (const WheelDesc& wd : desc.wheels) {
    // Axle +X with the suspension along -Y makes Bullet's rolling direction -Z.
    btWheelInfo& wi = rec.vehicle->addWheel(toBt(wd.connection), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                            wd.suspensionRest, wd.radius, tuning, wd.front);
    wi.m_rollInfluence = desc.rollInfluence;
    if (wd.drive) ++rec.driveWheels;
  }
  if (rec.driveWheels == 0) Log::warning(kLog, "addVehicle: no drive wheels; engine force will do nothing");

  VehicleId id = w.vehicles.insert(std::move(rec));
  if (id == 0) {
    Log::error(kLog, "addVehicle: out of vehicle slots; vehicle not created");
    return 0;
  }
  // Registers the action only if the chassis is enabled; otherwise the vehicle waits until
  // setEnabled turns the chassis on.
  w.vehicleEnabled(desc.chassis, b->enabled);
  return id;
}

void PhysicsWorld::removeVehicle(VehicleId id) {
  Impl& w = *impl_;
  VehicleRecord* v = w.vehicles.get(id);
  if (!v) return;
  if (v->inWorld) w.world.removeAction(v->vehicle.get());
  w.vehicles.erase(id);
}

bool PhysicsWorld::vehicleAlive(VehicleId id) const { return impl_->vehicles.contains(id); }

void PhysicsWorld::setVehicleControls(VehicleId id, float engineForce, float brake, float steer) {
  VehicleRecord* v = impl_->vehicles.get(id);
  if (!v) return;
  v->engineForce = finiteOr(engineForce, 0.0f);
  v->brakeForce = std::max(0.0f, finiteOr(brake, 0.0f));
  // With a maxSteer of 0.6 a request of 1.0 becomes 0.6, and the front wheels receive -0.6.
  // Steering goes to Bullet at once, while engine and brake wait in the record for the next step.
  float s = std::clamp(finiteOr(steer, 0.0f), -v->desc.maxSteer, v->desc.maxSteer);
  // Bullet steers about +Y, which turns a -Z-facing car left.
  for (int i = 0; i < v->vehicle->getNumWheels(); ++i)
    v->vehicle->setSteeringValue(v->desc.wheels[i].front ? -s : 0.0f, i);
}

float PhysicsWorld::vehicleSpeed(VehicleId id) const {
  const VehicleRecord* v = impl_->vehicles.get(id);
  if (!v) return 0.0f;
  const btRigidBody* rb = v->vehicle->getRigidBody();
  // Projecting on the forward axis leaves out sideways sliding: an unrotated chassis moving at (3,
  // 0, -10) reads 10 m/s.
  btVector3 forward = rb->getWorldTransform().getBasis() * btVector3(0, 0, -1);
  return float(forward.dot(rb->getLinearVelocity()));
}

int PhysicsWorld::wheelCount(VehicleId id) const {
  const VehicleRecord* v = impl_->vehicles.get(id);
  return v ? v->vehicle->getNumWheels() : 0;
}

void PhysicsWorld::wheelPose(VehicleId id, int wheel, glm::vec3& position, glm::quat& rotation) const {
  const VehicleRecord* v = impl_->vehicles.get(id);
  if (!v || wheel < 0 || wheel >= v->vehicle->getNumWheels()) {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  // Recomputed from the chassis' current transform, so the wheel follows a setPose made since the
  // last step.
  v->vehicle->updateWheelTransform(wheel, false);
  const btWheelInfo& wi = v->vehicle->getWheelInfo(wheel);
  position = toGlm(wi.m_worldTransform.getOrigin());
  // Composed from chassis, steering and spin instead of read from Bullet's wheel matrix, so with
  // both angles at zero it equals the chassis rotation. Spin applies first, about the axle, and
  // steering then turns the spinning wheel.
  glm::quat chassis = toGlm(v->vehicle->getRigidBody()->getWorldTransform().getRotation());
  // Bullet's m_rotation grows along +Z; about +X that is exactly the roll of a
  // wheel moving towards -Z (its top turns forward).
  rotation = chassis * glm::angleAxis(float(wi.m_steering), glm::vec3(0, 1, 0)) *
             glm::angleAxis(float(wi.m_rotation), glm::vec3(1, 0, 0));
}

bool PhysicsWorld::wheelInContact(VehicleId id, int wheel) const {
  const VehicleRecord* v = impl_->vehicles.get(id);
  if (!v || wheel < 0 || wheel >= v->vehicle->getNumWheels()) return false;
  return v->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void PhysicsWorld::resetUpright(VehicleId id, float lift) {
  VehicleRecord* v = impl_->vehicles.get(id);
  if (!v) return;
  glm::vec3 position;
  glm::quat rotation;
  pose(v->chassis, position, rotation);
  glm::vec3 forward = rotation * glm::vec3(0, 0, -1);
  glm::vec3 heading(forward.x, 0.0f, forward.z);
  // A flattened forward vector shorter than 0.1 means the car is within about 6 degrees of
  // vertical, where its direction is too weak to trust.
  if (glm::length(heading) < 0.1f) {
    // Standing on its nose or tail: the roof points the way the nose went.
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    // With the nose straight up, a car that faced -Z has its roof towards +Z, so the roof
    // direction is negated to get -Z back. Nose down, the roof already points along the old
    // heading.
    heading = glm::vec3(up.x, 0.0f, up.z) * (forward.y > 0.0f ? -1.0f : 1.0f);
  }
  // The yaw is measured from -Z about +Y: a heading of (0, 0, -1) gives 0 and (-1, 0, 0) gives a
  // quarter turn to the left.
  float yaw = glm::length(heading) > 1e-4f ? std::atan2(-heading.x, -heading.z) : 0.0f;
  position.y += finiteOr(lift, 1.0f);
  setPose(v->chassis, position, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  BodyRecord* b = impl_->bodies.get(v->chassis);
  // setPose keeps the velocities of a dynamic body, so they are cleared separately.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->clearForces();
  v->vehicle->resetSuspension();
  // Bullet lets a wheel without ground contact spin on by this amount each step, so the lifted
  // car's wheels would otherwise keep turning.
  for (int i = 0; i < v->vehicle->getNumWheels(); ++i) v->vehicle->getWheelInfo(i).m_deltaRotation = 0;
  b->rb->activate(true);
}

}  // namespace tr
