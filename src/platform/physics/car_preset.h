// The game's standard car: a 1,200 kg chassis (1.8 x 0.9 x 4 m box) on four
// 0.4 m wheels, rear-wheel drive, front steering. The box sits above the body
// origin so the centre of mass is low and the car does not roll over in
// corners. With kCarMaxEngineForce it tops out at about 27 m/s on flat road.
#pragma once
#include "platform/physics/physics_types.h"

namespace tr {

constexpr float kCarMass = 1200.0f;
constexpr float kCarMaxEngineForce = 5000.0f;  // newtons, total
constexpr float kCarMaxBrakeForce = 12000.0f;  // newtons, total (about 1 g)
constexpr float kCarMaxSteer = 0.6f;           // radians
// Height of the body origin (centre of mass) above flat ground once settled.
constexpr float kCarRideHeight = 0.65f;

// Chassis body at 'position' (its centre of mass) facing rotation * -Z.
BodyDesc carChassisBody(glm::vec3 position, glm::quat rotation, uint64_t user = 0);
// Wheels and tuning for a chassis made by carChassisBody.
VehicleDesc carVehicle(BodyId chassis);

}  // namespace tr
