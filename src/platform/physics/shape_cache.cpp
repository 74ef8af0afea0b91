/*
 * Hands out shared collision shapes, building one only when no equal one is held. Primitives are
 * looked up by kind and exact size and stay until the cache is destroyed. Meshes are looked up by
 * source first, then by their data, and sit in a list ordered by last use, from whose front unused
 * ones are dropped.
 */
#include "platform/physics/shape_cache.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"

namespace tr {

// Defined here because the header only forward-declares btCollisionShape, and deleting the owned
// shapes needs the full type.
ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::find(const Key& key) {
  auto it = shapes_.find(key);
  return it == shapes_.end() ? nullptr : it->second.get();
}

btCollisionShape* ShapeCache::keep(const Key& key, btCollisionShape* shape) {
  // Call this only after find() missed: emplace ignores a key already present, and the new shape
  // would be freed while still being returned.
  shapes_.emplace(key, std::unique_ptr<btCollisionShape>(shape));
  return shape;
}

void ShapeCache::used(const std::shared_ptr<MeshShape>& m) {
  auto it = std::find(meshes_.begin(), meshes_.end(), m);
  if (it == meshes_.end() || it + 1 == meshes_.end()) return;
  // m must be the caller's own pointer, not a reference into meshes_, since erasing shifts the
  // elements.
  meshes_.erase(it);
  meshes_.push_back(m);
}

std::shared_ptr<MeshShape> ShapeCache::mesh(const std::vector<glm::vec3>& vertices,
                                            const std::vector<uint32_t>& indices, const glm::vec3& scale,
                                            bool convexHull, std::string& error, const MeshSource& source) {
  // The triangles are not compared here, so changed data must come with a new version.
  for (const BySource& b : bySource_)
    if (b.version == source.version && b.sourceScale == source.scale && b.scale == scale &&
        b.convexHull == convexHull && b.object.lock() == source.object)
      if (std::shared_ptr<MeshShape> found = b.shape.lock()) {
        used(found);
        return found;
      }
  // On a source miss the data decides, so two sources with equal triangles still share one shape.
  std::shared_ptr<MeshShape> made = mesh(vertices, indices, scale, convexHull, error);
  if (!made) return nullptr;
  bySource_.erase(std::remove_if(bySource_.begin(), bySource_.end(), [](const BySource& b) { return b.shape.expired() || b.object.expired(); }),
                  bySource_.end());
  // The entry holds weak pointers only, so it does not count as a user when unused meshes are
  // sought.
  bySource_.push_back({source.object, source.version, source.scale, scale, convexHull, made});
  if (bySource_.size() > kUnusedMeshesKept) bySource_.erase(bySource_.begin());
  return made;
}

std::shared_ptr<MeshShape> ShapeCache::mesh(const std::vector<glm::vec3>& vertices,
                                            const std::vector<uint32_t>& indices, const glm::vec3& scale,
                                            bool convexHull, std::string& error) {
  for (auto it = meshes_.begin(); it != meshes_.end(); ++it)
    if ((*it)->builtFrom(vertices, indices, scale, convexHull)) {
      std::shared_ptr<MeshShape> found = *it;
      meshes_.erase(it);
      meshes_.push_back(found);
      return found;
    }
  std::shared_ptr<MeshShape> made = MeshShape::create(vertices, indices, scale, convexHull, error);
  if (!made) return nullptr;
  // Room for the new one, which counts as unused once its body goes.
  size_t unused = 0;
  // A use count of 1 means that only this list holds the mesh.
  for (auto& m : meshes_) unused += m.use_count() == 1;
  // Stops at seven unused so the new mesh can become the eighth; meshes in use are skipped,
  // however old.
  for (auto it = meshes_.begin(); unused >= kUnusedMeshesKept && it != meshes_.end();) {
    if (it->use_count() == 1) {
      it = meshes_.erase(it);
      --unused;
    } else {
      ++it;
    }
  }
  meshes_.push_back(made);
  return made;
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
  // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1. A height
  // below the diameter gives 0, which is a sphere.
  float cylinder = std::max(0.0f, height - 2.0f * radius);
  return keep(key, new btCapsuleShape(radius, cylinder));
}

}  // namespace tr
