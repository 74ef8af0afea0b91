/*
 * Bounding-sphere maths for culling: spheres are built around boxes, moved to world space, then
 * tested against six planes taken from the view-projection matrix.
 */
#include "platform/gfx/frustum.h"

#include <algorithm>

namespace tr {

BoundingSphere sphereAroundBox(glm::vec3 boxMin, glm::vec3 boxMax) {
  return {(boxMin + boxMax) * 0.5f, glm::length(boxMax - boxMin) * 0.5f};
}

BoundingSphere transformSphere(const BoundingSphere& sphere, const glm::mat4& model) {
  // Compares squared axis lengths so only one root is needed: scales 2, 1, 3 give 9, and the
  // radius triples.
  const float scale2 = std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                 glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                 glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))});
  return {glm::vec3(model * glm::vec4(sphere.center, 1.0f)), sphere.radius * std::sqrt(scale2)};
}

Frustum::Frustum(const glm::mat4& m) {
  // Gribb/Hartmann: each plane is the last row of the matrix plus or minus
  // another row. glm is column-major, so row i is (m[0][i], m[1][i], ...).
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes_[0] = r3 + r0;
  planes_[1] = r3 - r0;
  planes_[2] = r3 + r1;
  planes_[3] = r3 - r1;
  planes_[4] = r3 + r2;
  planes_[5] = r3 - r2;
  // Unit normals make the plane equation a true distance, comparable with a radius. A zero normal
  // is left undivided.
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::intersects(const BoundingSphere& s) const {
  for (const glm::vec4& p : planes_) {
    // Normals point inward. With radius 2, a centre 3 behind a plane is outside, while 1 behind
    // still overlaps.
    if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius) return false;
  }
  return true;
}

}  // namespace tr
