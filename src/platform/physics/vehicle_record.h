// What the world keeps per raycast vehicle. Internal.
#pragma once
#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle_raycaster.h"

namespace tr {

struct VehicleRecord {
  BodyId chassis = 0;
  VehicleDesc desc;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;  // refers to the raycaster
  bool inWorld = false;                       // action registered (chassis enabled)
  int driveWheels = 0;
  // Latest controls; forces are handed to Bullet at each step because its
  // brake is an impulse per step.
  float engineForce = 0.0f;
  float brakeForce = 0.0f;

  VehicleRecord() = default;
  VehicleRecord(VehicleRecord&&) = default;
  VehicleRecord& operator=(VehicleRecord&&) = default;
  ~VehicleRecord() { vehicle.reset(); }
};

}  // namespace tr
