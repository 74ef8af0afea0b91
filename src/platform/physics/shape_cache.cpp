#include "platform/physics/shape_cache.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"

namespace tr {

ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::find(const Key& key) {
  auto it = shapes_.find(key);
  return it == shapes_.end() ? nullptr : it->second.get();
}

btCollisionShape* ShapeCache::keep(const Key& key, btCollisionShape* shape) {
  shapes_.emplace(key, std::unique_ptr<btCollisionShape>(shape));
  return shape;
}

btCollisionShape* ShapeCache::box(const glm::vec3& h) {
  Key key{0, h.x, h.y, h.z};
  if (btCollisionShape* s = find(key)) return s;
  auto* shape = new btBoxShape(toBt(h));
  // The default 4 cm margin would round small boxes; never let it exceed a
  // fifth of the thinnest side.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
  return keep(key, shape);
}

btCollisionShape* ShapeCache::sphere(float radius) {
  Key key{1, radius, 0.0f, 0.0f};
  if (btCollisionShape* s = find(key)) return s;
  return keep(key, new btSphereShape(radius));
}

btCollisionShape* ShapeCache::capsule(float radius, float height) {
  Key key{2, radius, height, 0.0f};
  if (btCollisionShape* s = find(key)) return s;
  float cylinder = std::max(0.0f, height - 2.0f * radius);
  return keep(key, new btCapsuleShape(radius, cylinder));
}

}  // namespace tr
