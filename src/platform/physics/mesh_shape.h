// A triangle-mesh collider and the vertex data it refers to. Static and
// kinematic bodies get the exact surface: a height field when the triangles
// tile a regular grid in x and z with one height per grid point (generated
// ground, built in a moment), else a BVH triangle mesh; dynamic bodies get
// the convex hull of the vertices (Bullet cannot simulate a moving concave
// mesh).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace tr {

// A regular x/z grid of heights: point (ix, iz) at (minX + ix dx, h, minZ + iz dz),
// rows of nx points along x, nz rows; each cell split along its rising
// diagonal (ix, iz)-(ix+1, iz+1) or along the other one.
struct HeightGrid {
  int nx = 0, nz = 0;
  float minX = 0, minZ = 0, dx = 0, dz = 0;
  bool rising = true;
  std::vector<float> heights;  // row iz, then ix
  bool operator==(const HeightGrid& o) const;
  // True when the triangles describe exactly this grid's surface.
  bool matches(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
               const glm::vec3& scale) const;
};

class MeshShape {
 public:
  // Checks the data (3 indices per triangle, every index in range, finite
  // vertices); returns an error text instead of a shape when it is broken.
  static std::unique_ptr<MeshShape> create(const std::vector<glm::vec3>& vertices,
                                           const std::vector<uint32_t>& indices, const glm::vec3& scale,
                                           bool convexHull, std::string& error);
  ~MeshShape();
  MeshShape(const MeshShape&) = delete;
  MeshShape& operator=(const MeshShape&) = delete;

  btCollisionShape* shape() const { return shape_.get(); }
  bool concave() const { return !hull_; }
  bool heightField() const { return !grid_.heights.empty(); }
  // True when create() with these arguments would build this very shape.
  bool builtFrom(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                 const glm::vec3& scale, bool convexHull) const;

 private:
  MeshShape() = default;
  std::vector<float> vertices_;  // xyz, scaled
  std::vector<int> indices_;
  HeightGrid grid_;  // a height field's grid (then no vertices or indices are kept)
  std::pair<size_t, size_t> fieldInput_{0, 0};  // vertex and index count it was made from
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btCollisionShape> field_;  // the height field, inside shape_ when moved off centre
  std::unique_ptr<btCollisionShape> shape_;
  bool buildHeightField(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                        const glm::vec3& scale);
  bool hull_ = false;
};

}  // namespace tr
