// What the physics components ask of the physics backend. The backend
// system registers itself as the current bridge; without one (a logic-only
// test) the components keep their data and queries find nothing.
#pragma once
#include "platform/core/engine_local.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace tr {

class RigidBody;
class Collider;
class VehicleController;

class PhysicsBridge {
 public:
  virtual ~PhysicsBridge() = default;
  // The current engine's bridge (null when none registered).
  static PhysicsBridge* current() { return engineLocal<Current>().bridge; }
  static void setCurrent(PhysicsBridge* b) { engineLocal<Current>().bridge = b; }

  virtual void bodyChanged(RigidBody&) = 0;   // enabled, disabled, kinematic switch
  virtual void teleport(RigidBody&) = 0;
  virtual Vec3 velocity(const RigidBody&) const = 0;
  virtual Vec3 angularVelocity(const RigidBody&) const = 0;
  virtual void setVelocity(RigidBody&, Vec3 lin, Vec3 ang) = 0;
  virtual void addImpulse(RigidBody&, Vec3) = 0;
  virtual void colliderChanged(Collider&) = 0;  // enabled, disabled, trigger switch
  virtual void colliderDestroyed(Collider&) = 0;
  virtual void colliderReshaped(Collider&) {}  // its mesh was set or refreshed
  virtual void vehicleRecover(VehicleController&) = 0;
  virtual bool lineCast(Vec3 from, Vec3 to, LineHit* hit) = 0;

 private:
  struct Current {
    PhysicsBridge* bridge = nullptr;
  };
};

}  // namespace tr
