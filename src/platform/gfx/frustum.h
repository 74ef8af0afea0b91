// View-frustum planes for culling draw items by bounding sphere.
#pragma once
#include <glm/glm.hpp>

namespace tr {

struct BoundingSphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

// The sphere around an axis-aligned box.
BoundingSphere sphereAroundBox(glm::vec3 boxMin, glm::vec3 boxMax);
// The sphere moved by a model matrix; the radius grows with the largest
// axis scale, so it stays conservative under non-uniform scale.
BoundingSphere transformSphere(const BoundingSphere& sphere, const glm::mat4& model);

class Frustum {
 public:
  // viewProj = proj * view, OpenGL clip conventions (-w..w on every axis).
  explicit Frustum(const glm::mat4& viewProj);
  // True unless the sphere is wholly outside some plane (may keep a few
  // spheres near the corners that are actually outside).
  bool intersects(const BoundingSphere& sphere) const;

 private:
  glm::vec4 planes_[6];
};

}  // namespace tr
