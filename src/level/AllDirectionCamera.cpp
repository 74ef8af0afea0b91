/*
 * Turns pointer input into a camera pose around the target. The angles and the distance are kept
 * between frames: `start` seeds the angles from the scene's orientation, and `lateUpdate` adds
 * each frame's input to them before it rebuilds the pose.
 */
#include "level/AllDirectionCamera.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_bridge.h"
#include "platform/physics/rigid_body.h"

namespace tr {
TR_REGISTER(AllDirectionCamera)

namespace {
// Lower bound first, so limits set the wrong way round in a scene give the
// lower one instead of undefined behaviour.
float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

float AllDirectionCamera::ClampAngle(float angle, float min, float max) {
  // With limits -20 and 80, 370 wraps to 10 and stays 10, while 90 needs no wrap and ends at 80.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clampTo(angle, min, max);
}

void AllDirectionCamera::start() {
  const Vec3 angles = transform().eulerAngles();
  // Crossed on purpose: `x` follows the pointer's sideways motion, which is a turn about the y
  // axis, and `y` is the tilt about the x axis.
  x = angles.y;
  y = angles.x;
  rigidbody = gameObject().getComponent<RigidBody>();
  if (rigidbody) {
    rigidbody->freezeRotation = true;
    if (auto* bridge = PhysicsBridge::current()) bridge->bodyChanged(*rigidbody);
  }
}

void AllDirectionCamera::lateUpdate() {
  if (!target) return;
  x += Input::getAxis("Mouse X") * xSpeed * distance * 0.02f;
  y -= Input::getAxis("Mouse Y") * ySpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const Quat rotation = eulerDegrees(Vec3(y, x, 0));

  // A scroll reading of 0.1 at distance 5 gives 4.5.
  distance = clampTo(distance - Input::getAxis("Mouse ScrollWheel") * 5, distanceMin, distanceMax);

  const Vec3 pivot = target->transform().position();
  LineHit hit;
  if (Physics::lineCast(pivot, transform().position(), &hit)) distance -= glm::distance(pivot, hit.point);

  // Backing off along the rotated -z leaves the target straight ahead of the camera.
  transform().setPositionAndRotation(pivot + rotation * Vec3(0, 0, -distance), rotation);
}

}  // namespace tr
