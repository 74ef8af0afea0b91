/*
 * Fills plain descriptions of one fixed car: a box chassis and the four wheels around it. The
 * chassis has to become a body first, because the wheel description is built around that body's
 * id.
 */
#include "platform/physics/car_preset.h"

namespace tr {

BodyDesc carChassisBody(glm::vec3 position, glm::quat rotation, uint64_t user) {
  ShapeDesc box;
  box.kind = ShapeKind::Box;
  box.halfExtents = glm::vec3(0.9f, 0.45f, 2.0f);
  box.center = glm::vec3(0.0f, 0.3f, 0.0f);  // centre of mass 0.15 m above the floor pan
  BodyDesc d;
  d.shapes.push_back(box);
  d.mass = kCarMass;
  d.position = position;
  d.rotation = rotation;
  d.user = user;
  d.friction = 0.5f;
  return d;
}

VehicleDesc carVehicle(BodyId chassis) {
  VehicleDesc v;
  v.chassis = chassis;
  const float x = 0.8f, y = 0.0f, z = 1.35f;
  // Front (steering) wheels at -Z, rear (driven) wheels at +Z.
  for (int i = 0; i < 4; ++i) {
    WheelDesc w;
    bool front = i < 2;
    w.connection = glm::vec3((i % 2 == 0) ? -x : x, y, front ? -z : z);
    w.radius = 0.4f;
    // The wheels connect at the height of the body origin, so unloaded they reach 0.3 + 0.4 = 0.7
    // m below it. kCarRideHeight (0.65) thus assumes about 0.05 m of compression; keep them in
    // step.
    w.suspensionRest = 0.3f;
    w.front = front;
    w.drive = !front;
    v.wheels.push_back(w);
  }
  v.suspensionStiffness = 50.0f;
  v.dampingCompression = 4.0f;
  v.dampingRelaxation = 6.0f;
  v.maxSuspensionTravel = 0.3f;
  v.maxSuspensionForce = 30000.0f;
  v.frictionSlip = 2.5f;
  v.rollInfluence = 0.1f;
  v.maxSteer = kCarMaxSteer;
  v.dragCoefficient = 6.0f;
  v.rollingResistance = 250.0f;
  return v;
}

}  // namespace tr
