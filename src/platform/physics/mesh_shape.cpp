#include "platform/physics/mesh_shape.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace tr {

bool MeshShape::builtFrom(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                          const glm::vec3& scale, bool convexHull) const {
  if (convexHull != hull_ || vertices_.size() != vertices.size() * 3) return false;
  if (!convexHull && (indices_.size() != indices.size() ||
                      !std::equal(indices.begin(), indices.end(), indices_.begin(),
                                  [](uint32_t a, int b) { return int(a) == b; })))
    return false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    glm::vec3 s = vertices[i] * scale;
    if (s.x != vertices_[3 * i] || s.y != vertices_[3 * i + 1] || s.z != vertices_[3 * i + 2]) return false;
  }
  return true;
}

std::unique_ptr<MeshShape> MeshShape::create(const std::vector<glm::vec3>& vertices,
                                             const std::vector<uint32_t>& indices, const glm::vec3& scale,
                                             bool convexHull, std::string& error) {
  if (vertices.size() < 3) {
    error = "mesh has " + std::to_string(vertices.size()) + " vertices, needs at least 3";
    return nullptr;
  }
  if (!convexHull && (indices.empty() || indices.size() % 3 != 0)) {
    error = "mesh index count " + std::to_string(indices.size()) + " is not a positive multiple of 3";
    return nullptr;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      error = "mesh index " + std::to_string(i) + " is out of range (" + std::to_string(vertices.size()) +
              " vertices)";
      return nullptr;
    }
  }
  std::unique_ptr<MeshShape> m(new MeshShape());
  m->hull_ = convexHull;
  m->vertices_.reserve(vertices.size() * 3);
  for (const glm::vec3& v : vertices) {
    glm::vec3 s = v * scale;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
      error = "mesh has a non-finite vertex";
      return nullptr;
    }
    m->vertices_.insert(m->vertices_.end(), {s.x, s.y, s.z});
  }
  if (convexHull) {
    auto hull = std::make_unique<btConvexHullShape>(m->vertices_.data(), int(vertices.size()),
                                                    int(3 * sizeof(float)));
    hull->optimizeConvexHull();
    m->shape_ = std::move(hull);
    return m;
  }
  m->indices_.assign(indices.begin(), indices.end());
  btIndexedMesh part;
  part.m_numTriangles = int(indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices_.data());
  part.m_triangleIndexStride = int(3 * sizeof(int));
  part.m_numVertices = int(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices_.data());
  part.m_vertexStride = int(3 * sizeof(float));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  m->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
  m->arrays_->addIndexedMesh(part, PHY_INTEGER);
  m->shape_ = std::make_unique<btBvhTriangleMeshShape>(m->arrays_.get(), true);
  return m;
}

MeshShape::~MeshShape() {
  shape_.reset();  // the BVH refers to the arrays
  arrays_.reset();
}

}  // namespace tr
