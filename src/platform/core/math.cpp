#include "platform/core/math.h"

#include <cmath>

namespace tr {

Vec3 toEulerDegrees(Quat q) {
  // q = qy * qx * qz. The rotated forward axis gives yaw and pitch; the
  // rotated up axis (after undoing those) gives roll.
  q = glm::normalize(q);
  Mat4 m = glm::mat4_cast(q);
  // For R = Ry*Rx*Rz: m[2][1] (column 2, row 1) = -sin(pitch)
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.f, 1.f);
  float pitch = std::asin(sx);
  float yaw, roll;
  if (std::fabs(sx) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return Vec3(wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll)));
}

Color colorFromHsv(float h, float s, float v) {
  h = h - std::floor(h);
  float c = v * s;
  float hp = h * 6.f;
  float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) { r = c; g = x; }
  else if (hp < 2) { r = x; g = c; }
  else if (hp < 3) { g = c; b = x; }
  else if (hp < 4) { g = x; b = c; }
  else if (hp < 5) { r = x; b = c; }
  else { r = c; b = x; }
  float m = v - c;
  return Color(r + m, g + m, b + m, 1.f);
}

}  // namespace tr
