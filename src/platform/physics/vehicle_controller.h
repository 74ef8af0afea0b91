// The car controller: engine force, brake and steering on a raycast
// vehicle, four wheel meshes that follow the suspension, a follow camera of
// its own, and the recover operation that sets a flipped car upright.
//
// Each fixed step the car's input source writes throttle, steer and brake
// before the physics turns them into forces: the autopilot of this
// controller while `autopilot` is on and a route is set, otherwise the
// game's player controls (which read the scheme the player chose; the
// game keeps it).
//
// The physics runs every car as the standard raycast car; the object's
// origin is the ground point under the car's centre (wheels on the ground
// at y = 0 of the car's model), so spawn points sit on the road surface.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/physics/autopilot.h"

namespace tr {

class VehicleController : public Component {
 public:
  TR_COMPONENT(VehicleController)

  // Scene settings.
  float maxEngineForce = 5000;  // newtons at full throttle
  float maxBrakeForce = 12000;  // newtons
  float maxSteerDegrees = 34;
  float topSpeed = 28;          // m/s
  std::vector<ObjectRef> wheels;  // front-left, front-right, rear-left, rear-right meshes
  ObjectRef followCamera;         // the camera object that follows this car
  Vec3 cameraOffset{0, 3.2f, -7.5f};
  float cameraSmoothing = 6;

  // The speed value outside code may raise: raising it (directly or with
  // addSpeed) pushes the car forward by that much (m/s) at the next step.
  float speed = 0;
  void addSpeed(float delta);

  // Input of this frame, -1..1 (the active source writes these). `coastBrake`
  // (0..1, a share of maxBrakeForce) is the engine braking a source may ask
  // for while neither pedal is down; `brake` is the full brake.
  float throttle = 0, steer = 0;
  bool brake = false;
  float coastBrake = 0;
  void recover();

  // Autopilot: while on with a route, it is the input source.
  bool autopilot = false;
  bool autopilotDriving() const { return autopilot && !route_.empty(); }
  void setRoute(std::vector<Vec3> points);
  const std::vector<Vec3>& route() const { return route_; }
  bool routeFinished() const;

  // The car's current forward speed (m/s), as the physics reports it.
  float currentSpeed() const { return currentSpeed_; }

  // Backend state.
  uint32_t vehicleId = 0;
  float currentSpeed_ = 0;
  size_t routeIndex_ = 0;

  // Runs the autopilot when it is the input source.
  void fixedUpdate() override;
  // The follow camera trails the car, smoothed, looking just above it.
  void lateUpdate() override;
  static void reflect(TypeBuilder<VehicleController>& t);

 private:
  std::vector<Vec3> route_;
  Autopilot pilot_;
  bool pilotRouteSet_ = false;
  bool pilotDrove_ = false;
  bool cameraPlaced_ = false;
};

}  // namespace tr
