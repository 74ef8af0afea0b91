// Turns a scene's item list into instanced batches: culls items whose
// bounding sphere is outside the frustum, groups opaque items by mesh and
// texture (front to back inside a group; meshes that are one shape at
// different sizes count as one mesh, each instance fitted to its own size),
// then appends see-through items back
// to front, merging neighbours that share mesh and texture. Items whose
// triangles reach the screen mirrored (a model with negative scale, or a
// view that flips handedness, as the engine's +z-forward cameras do) go in
// batches of their own marked frontClockwise, so back-face culling stays
// right for them. Pure CPU work, so it is tested without a GL context.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/draw_lists.h"
#include "platform/gfx/frustum.h"

namespace tr {

// Per-instance vertex data, uploaded as is. normal0..2 are the columns of
// the inverse transpose of the model's upper 3x3, so non-uniform scale keeps
// normals right.
struct InstanceData {
  glm::mat4 model;
  glm::vec3 normal0, normal1, normal2;
  glm::vec4 color;
  float unlit;
};
static_assert(sizeof(InstanceData) == 30 * sizeof(float), "InstanceData must be tightly packed");

struct DrawBatch {
  MeshHandle mesh = 0;
  TextureHandle texture = 0;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  bool blended = false;
  // Counter-clockwise-from-outside triangles appear clockwise on screen.
  bool frontClockwise = false;
};

class DrawBatcher {
 public:
  // Returns the mesh's local bounding sphere, or nullptr for an unknown handle.
  using MeshLookup = std::function<const BoundingSphere*(MeshHandle)>;
  // The mesh whose data draws the given one and, when that is another, the
  // transform fitting it (MeshShapes::drawnAs). Empty: every mesh draws itself.
  using ShapeLookup = std::function<MeshHandle(MeshHandle, glm::mat4*)>;

  void build(const SceneDraw& scene, const MeshLookup& lookup, const ShapeLookup& shapes = {});

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  uint32_t culled() const { return culled_; }
  uint32_t skipped() const { return skipped_; }

 private:
  struct Entry {
    uint64_t key;  // drawn mesh << 32 | texture
    float distance2;
    uint32_t item;
    uint32_t fit;  // index into fits_, or kNoFit
    bool mirrored;
  };
  static constexpr uint32_t kNoFit = UINT32_MAX;
  void emit(const SceneDraw& scene, const std::vector<Entry>& entries, bool blended);

  std::vector<Entry> opaque_, blended_;
  std::vector<glm::mat4> fits_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  uint32_t culled_ = 0;
  uint32_t skipped_ = 0;
};

}  // namespace tr
