// Math types of the engine: glm vectors and quaternions, colours as RGBA
// vec4, and the Euler-angle convention scene files and game code use.
//
// Convention: y is up, -z is "forward" for cameras in GL terms, but game
// objects treat +z as their forward direction (a car drives along its local
// +z). Euler angles are degrees (x = pitch, y = yaw, z = roll) applied in the
// order z, then x, then y, so yaw turns about the world's vertical axis.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// Degrees (pitch, yaw, roll) to a rotation: roll first, then pitch, then yaw.
inline Quat eulerDegrees(Vec3 deg) {
  Vec3 r = glm::radians(deg);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// Inverse of eulerDegrees; angles in 0..360.
Vec3 toEulerDegrees(Quat q);

inline float wrap360(float a) {
  while (a < 0) a += 360.f;
  while (a >= 360.f) a -= 360.f;
  return a;
}

// Colour from hue, saturation, value (all 0..1), alpha 1.
Color colorFromHsv(float h, float s, float v);

}  // namespace tr
