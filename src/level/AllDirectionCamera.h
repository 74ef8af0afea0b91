// A camera that orbits a target under pointer control: "Mouse X" turns it
// around the target (faster the farther it is), "Mouse Y" tilts it within
// yMinLimit..yMaxLimit, "Mouse ScrollWheel" zooms (forward brings it
// nearer). When a collider stands between the target and the camera, the
// camera pulls in. It does nothing while `target` is empty.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class RigidBody;

class AllDirectionCamera : public Component {
 public:
  TR_COMPONENT(AllDirectionCamera)

  ObjectRef target;  // the object to orbit
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;  // degrees
  float yMaxLimit = 80;   // degrees
  float distanceMin = 0.5f;
  float distanceMax = 15;

  // Reads the start orientation into the angles and stops physics from
  // turning the camera's own rigid body, if it has one.
  void start() override;
  // After every frame's updates, so the target has already moved.
  void lateUpdate() override;

  // Wraps once (below -360 adds 360; then above 360 subtracts 360) and
  // clamps to min..max.
  static float ClampAngle(float angle, float min, float max);

  // The orbit angles in degrees (azimuth about the vertical, elevation).
  float azimuth() const { return x; }
  float elevation() const { return y; }

  static void reflect(TypeBuilder<AllDirectionCamera>& t) {
    t.field("target", &AllDirectionCamera::target)
        .field("distance", &AllDirectionCamera::distance)
        .field("xSpeed", &AllDirectionCamera::xSpeed)
        .field("ySpeed", &AllDirectionCamera::ySpeed)
        .field("yMinLimit", &AllDirectionCamera::yMinLimit)
        .field("yMaxLimit", &AllDirectionCamera::yMaxLimit)
        .field("distanceMin", &AllDirectionCamera::distanceMin)
        .field("distanceMax", &AllDirectionCamera::distanceMax);
  }

 private:
  Ref<RigidBody> rigidbody;
  float x = 0;
  float y = 0;
};

}  // namespace tr
