#include "platform/physics/vehicle_controller.h"

#include "platform/physics/physics_bridge.h"

namespace tr {
TR_REGISTER(VehicleController)

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
  t.field("maxEngineForce", &VehicleController::maxEngineForce)
      .field("maxBrakeForce", &VehicleController::maxBrakeForce)
      .field("maxSteerDegrees", &VehicleController::maxSteerDegrees)
      .field("topSpeed", &VehicleController::topSpeed)
      .field("wheels", &VehicleController::wheels)
      .field("followCamera", &VehicleController::followCamera)
      .field("cameraOffset", &VehicleController::cameraOffset)
      .field("cameraSmoothing", &VehicleController::cameraSmoothing)
      .field("autopilot", &VehicleController::autopilot)
      .op("Recover", &VehicleController::recover);
}

void VehicleController::addSpeed(float delta) {
  speed += delta;
  pendingPush += delta;
}

void VehicleController::recover() {
  if (auto* b = PhysicsBridge::current()) b->vehicleRecover(*this);
}

void VehicleController::setRoute(std::vector<Vec3> points) {
  route_ = std::move(points);
  routeIndex_ = 0;
}

bool VehicleController::routeFinished() const { return !route_.empty() && routeIndex_ >= route_.size(); }

}  // namespace tr
