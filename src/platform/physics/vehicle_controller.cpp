/*
 * Drives the car along its route while the autopilot is on, and moves the follow camera. Each
 * fixed step feeds the car's position, heading and speed to the pilot and copies its answer into
 * the input fields, which are left alone while the autopilot is off. The camera is placed later,
 * in lateUpdate, from the car's transform.
 */
#include "platform/core/instance_reset.h"
#include "platform/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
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

void VehicleController::addSpeed(float delta) { speed += delta; }

void VehicleController::recover() {
  if (auto* b = PhysicsBridge::current()) b->vehicleRecover(*this);
}

void VehicleController::setRoute(std::vector<Vec3> points) {
  route_ = std::move(points);
  routeIndex_ = 0;
  // The pilot gets the new route at the next fixed step that it drives.
  pilotRouteSet_ = false;
}

void VehicleController::fixedUpdate() {
  if (!autopilotDriving() || vehicleId == 0) {
    // The autopilot handing back lets go of the pedals and the wheel.
    if (pilotDrove_) throttle = steer = coastBrake = 0, brake = false;
    // Clearing the flag makes the release happen once; otherwise it would wipe the player's input
    // at every step.
    pilotDrove_ = false;
    return;
  }
  pilotDrove_ = true;
  if (!pilotRouteSet_) {
    pilot_.setRoute(route_);
    // The default topSpeed of 28 is cut to 22 here. It is read only when a route is handed over,
    // so a later change waits for the next setRoute().
    pilot_.setTargetSpeed(std::min(topSpeed, 22.f));
    pilotRouteSet_ = true;
  }
  float dt = Time::current() ? Time::current()->fixedDeltaTime() : 0.02f;
  DriveInput in = pilot_.update(transform().position(), transform().forward(), currentSpeed_, dt);
  throttle = in.throttle;
  steer = -in.steer;  // the autopilot's right is the chassis's (-z facing) right
  brake = in.brake;
  coastBrake = 0;
  routeIndex_ = pilot_.nextIndex();
}

void VehicleController::lateUpdate() {
  GameObject* cam = followCamera.get();
  if (!cam) return;
  float dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.02f;
  Transform& car = transform();
  // Only the heading turns the camera: bumps and rolls would shake it.
  Vec3 fwd = car.forward();
  fwd.y = 0;
  // A car pointing straight up or down has no heading left to normalize.
  if (glm::length(fwd) < 1e-3f) fwd = kForward;
  fwd = glm::normalize(fwd);
  Vec3 right = glm::normalize(glm::cross(kUp, fwd));
  Vec3 want = car.position() + right * cameraOffset.x + kUp * cameraOffset.y + fwd * cameraOffset.z;
  // Exponential smoothing closes the same share of the gap over a given time at any frame rate:
  // with smoothing 6 and a 1/60 s frame, k is about 0.095.
  float k = 1 - std::exp(-cameraSmoothing * dt);
  Transform& ct = cam->transform();
  // The first placement jumps straight to the target instead of gliding in from wherever the
  // camera stood.
  if (!cameraPlaced_) {
    k = 1;
    cameraPlaced_ = true;
  }
  ct.setPosition(glm::mix(ct.position(), want, k));
  ct.lookAt(car.position() + Vec3(0, 1.2f, 0) + fwd * 2.f);
}

// An empty route never counts as finished; one of three points does once the index reaches 3.
bool VehicleController::routeFinished() const { return !route_.empty() && routeIndex_ >= route_.size(); }

}  // namespace tr
