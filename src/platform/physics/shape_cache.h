// Shared primitive collision shapes. Bodies of the same size use one Bullet
// shape (500 scattered 1 m crates make one btBoxShape), which keeps memory and
// creation time low. Shapes live as long as the cache (the world), so bodies
// may come and go freely.
#pragma once
#include <map>
#include <memory>
#include <tuple>

#include <glm/glm.hpp>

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

  size_t size() const { return shapes_.size(); }

 private:
  using Key = std::tuple<int, float, float, float>;
  btCollisionShape* find(const Key& key);
  btCollisionShape* keep(const Key& key, btCollisionShape* shape);

  std::map<Key, std::unique_ptr<btCollisionShape>> shapes_;
};

}  // namespace tr
