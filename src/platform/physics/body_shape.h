// Turns a body's list of ShapeDescs into the one Bullet shape its rigid body
// uses. Primitives come from the shared ShapeCache; a compound (several shapes
// or an offset one) and meshes belong to the body and die with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics_types.h"

class btCollisionShape;
class btCompoundShape;

namespace tr {

class ShapeCache;

struct BodyShape {
  btCollisionShape* root = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::shared_ptr<MeshShape>> meshes;  // shared through the ShapeCache
  bool concave = false;  // holds a triangle mesh: the body may never be dynamic

  BodyShape();
  ~BodyShape();
  BodyShape(BodyShape&&) noexcept;
  BodyShape& operator=(BodyShape&&) noexcept;
};

// Broken shapes are skipped with their reason appended to 'errors'; the
// result has no root when nothing usable was left. 'dynamic' selects convex
// hulls for meshes.
BodyShape buildBodyShape(const std::vector<ShapeDesc>& shapes, bool dynamic, ShapeCache& cache,
                         std::vector<std::string>& errors);

}  // namespace tr
