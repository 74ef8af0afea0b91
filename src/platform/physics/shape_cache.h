// Shared collision shapes: primitives, and triangle meshes by their data. Bodies of the same size use one Bullet
// shape (500 scattered 1 m crates make one btBoxShape), which keeps memory and
// creation time low. Shapes live as long as the cache (the world), so bodies
// may come and go freely.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/mesh_shape.h"

class btCollisionShape;

namespace tr {

class ShapeCache {
 public:
  ShapeCache();
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Sizes are final (scale already applied) and must be positive.
  btCollisionShape* box(const glm::vec3& halfExtents);
  btCollisionShape* sphere(float radius);
  // Capsule along local Y; height is the full height, caps included.
  btCollisionShape* capsule(float radius, float height);

  // Triangle meshes and hulls are costly to build (a BVH over every
  // triangle), so a mesh with the same data, scale and kind is shared, also
  // with bodies made after the last user went (a scene loaded again).
  // A few unused ones are kept; older unused ones are dropped.
  std::shared_ptr<MeshShape> mesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                                  const glm::vec3& scale, bool convexHull, std::string& error);
  // Where the triangles came from: an object, its version, the scale applied.
  struct MeshSource {
    std::shared_ptr<const void> object;
    uint64_t version = 0;
    glm::vec3 scale{1.0f};
  };
  // The same, asking first by source: the same source (object, version and
  // scale) with the same scale and kind gets its shape back at once.
  std::shared_ptr<MeshShape> mesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                                  const glm::vec3& scale, bool convexHull, std::string& error, const MeshSource& source);

  size_t size() const { return shapes_.size(); }
  size_t meshCount() const { return meshes_.size(); }
  static constexpr size_t kUnusedMeshesKept = 8;

 private:
  using Key = std::tuple<int, float, float, float>;
  btCollisionShape* find(const Key& key);
  btCollisionShape* keep(const Key& key, btCollisionShape* shape);

  std::map<Key, std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::shared_ptr<MeshShape>> meshes_;  // most recently used last
  struct BySource {
    std::weak_ptr<const void> object;
    uint64_t version = 0;
    glm::vec3 sourceScale{1.0f}, scale{1.0f};
    bool convexHull = false;
    std::weak_ptr<MeshShape> shape;
  };
  std::vector<BySource> bySource_;  // a few, most recent last
  void used(const std::shared_ptr<MeshShape>& m);
};

}  // namespace tr
