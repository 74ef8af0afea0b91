/*
 * Builds one collision shape for a body out of a list of descriptions. Each is checked, scaled and
 * fetched from the shape cache by buildOne; buildBodyShape then uses a lone centred part directly
 * or places the parts in a compound. Bad descriptions are reported and left out instead of failing
 * the whole body.
 */
#include "platform/physics/body_shape.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/shape_cache.h"

namespace tr {

BodyShape::BodyShape() = default;
BodyShape::~BodyShape() {
  compound.reset();  // children first refer to meshes
  meshes.clear();
}
BodyShape::BodyShape(BodyShape&&) noexcept = default;
BodyShape& BodyShape::operator=(BodyShape&&) noexcept = default;

namespace {

// NaN and infinity fail as well as zero and negatives, so one test covers every size below.
bool finitePositive(float v) { return std::isfinite(v) && v > 0.0f; }
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const char* kindName(ShapeKind k) {
  switch (k) {
    case ShapeKind::Box: return "box";
    case ShapeKind::Sphere: return "sphere";
    case ShapeKind::Capsule: return "capsule";
    case ShapeKind::Mesh: return "mesh";
  }
  return "?";
}

// Returns null with the reason in error. Box, sphere and capsule pointers come straight from the
// cache and are not recorded in out, while a mesh is kept in out.meshes because the returned shape
// belongs to it.
btCollisionShape* buildOne(const ShapeDesc& d, bool dynamic, ShapeCache& cache, BodyShape& out,
                           std::string& error) {
  // A mirrored scale counts as its size: -2 becomes 2, for meshes too.
  glm::vec3 s = glm::abs(d.scale);
  if (!finitePositive(s.x) || !finitePositive(s.y) || !finitePositive(s.z)) {
    error = "scale must be finite and non-zero";
    return nullptr;
  }
  switch (d.kind) {
    case ShapeKind::Box: {
      glm::vec3 h = d.halfExtents * s;
      if (!finitePositive(h.x) || !finitePositive(h.y) || !finitePositive(h.z)) {
        error = "half extents must be positive";
        return nullptr;
      }
      return cache.box(h);
    }
    case ShapeKind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      float r = d.radius * std::max({s.x, s.y, s.z});
      if (!finitePositive(r)) {
        error = "radius must be positive";
        return nullptr;
      }
      return cache.sphere(r);
    }
    case ShapeKind::Capsule: {
      // The capsule stands along Y: X and Z widen it, Y only lengthens it.
      float r = d.radius * std::max(s.x, s.z);
      float h = d.height * s.y;
      if (!finitePositive(r) || !finitePositive(h)) {
        error = "radius and height must be positive";
        return nullptr;
      }
      return cache.capsule(r, h);
    }
    case ShapeKind::Mesh: {
      // A view, when set, takes the place of the description's own array; vertices and indices are
      // chosen separately.
      const std::vector<glm::vec3>& vertices = d.meshVerticesView ? *d.meshVerticesView : d.meshVertices;
      const std::vector<uint32_t>& indices = d.meshIndicesView ? *d.meshIndicesView : d.meshIndices;
      auto mesh = d.meshSource ? cache.mesh(vertices, indices, s, dynamic, error,
                                            {d.meshSource, d.meshSourceVersion, d.meshSourceScale})
                               : cache.mesh(vertices, indices, s, dynamic, error);
      if (!mesh) return nullptr;
      btCollisionShape* shape = mesh->shape();
      // One concave mesh marks the whole body concave, and BodyRecord::dynamic() is then false
      // whatever the mass.
      out.concave = out.concave || mesh->concave();
      out.meshes.push_back(std::move(mesh));
      return shape;
    }
  }
  error = "unknown shape kind";
  return nullptr;
}

}  // namespace

// Appends to errors without clearing it. If no description is usable, the result has no parts and
// its root is left at its default, so callers must check for that.
BodyShape buildBodyShape(const std::vector<ShapeDesc>& shapes, bool dynamic, ShapeCache& cache,
                         std::vector<std::string>& errors) {
  BodyShape out;
  struct Part {
    btCollisionShape* shape;
    glm::vec3 center;
  };
  std::vector<Part> parts;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const ShapeDesc& d = shapes[i];
    std::string error;
    btCollisionShape* shape = finite(d.center) ? buildOne(d, dynamic, cache, out, error) : nullptr;
    if (!finite(d.center)) error = "center is not finite";
    if (!shape) {
      // The index is the position in the caller's list, not among the parts that were kept.
      errors.push_back("shape " + std::to_string(i) + " (" + kindName(d.kind) + "): " + error);
      continue;
    }
    parts.push_back({shape, d.center});
  }
  if (parts.empty()) return out;
  // An off-centre single shape still needs the compound, as only a child transform can hold its
  // offset.
  if (parts.size() == 1 && parts[0].center == glm::vec3(0.0f)) {
    out.root = parts[0].shape;
    return out;
  }
  // The argument turns on Bullet's bounding box tree over the children: 8 parts go without it, 9
  // get it.
  out.compound = std::make_unique<btCompoundShape>(parts.size() > 8);
  for (const Part& p : parts) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(toBt(p.center));
    out.compound->addChildShape(t, p.shape);
  }
  // root only points at the compound, which out owns, so the two have to stay together.
  out.root = out.compound.get();
  return out;
}

}  // namespace tr
