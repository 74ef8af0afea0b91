/*
 * Builds one frame's instance array and the batches that index into it. build turns each visible
 * item into a small Entry, sorts the opaque and blended entries by different rules, and emit
 * writes them out in that order. Results stay valid until the next build, which clears the vectors
 * but lets them keep their memory.
 */
#include "platform/gfx/draw_batcher.h"

#include <algorithm>
#include <cmath>

namespace tr {

void DrawBatcher::build(const SceneDraw& scene, const MeshLookup& lookup, const ShapeLookup& shapes) {
  fits_.clear();
  opaque_.clear();
  blended_.clear();
  instances_.clear();
  batches_.clear();
  culled_ = skipped_ = 0;

  const Frustum frustum(scene.proj * scene.view);
  const bool viewMirrored = glm::determinant(glm::mat3(scene.view)) < 0.0f;
  for (uint32_t i = 0; i < scene.items.size(); ++i) {
    const DrawItem& item = scene.items[i];
    const BoundingSphere* local = item.mesh ? lookup(item.mesh) : nullptr;
    if (!local) {
      ++skipped_;
      continue;
    }
    const BoundingSphere world = transformSphere(*local, item.model);
    if (!frustum.intersects(world)) {
      ++culled_;
      continue;
    }
    // Squared distance is enough for ordering and saves a square root.
    const glm::vec3 d = world.center - scene.cameraPos;
    const bool modelMirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    MeshHandle drawn = item.mesh;
    uint32_t fit = kNoFit;
    if (shapes) {
      glm::mat4 m;
      drawn = shapes(item.mesh, &m);
      if (drawn != item.mesh) {
        fit = uint32_t(fits_.size());
        // The fit applies first, then the item's own model matrix. Culling above used the item's
        // own mesh and model, so the swap doesn't affect it.
        fits_.push_back(item.model * m);
      }
    }
    // Two mirrorings cancel out: a negative-scale model under a mirrored view counts as not
    // mirrored.
    const Entry entry{(uint64_t(drawn) << 32) | item.texture, glm::dot(d, d), i, fit, modelMirrored != viewMirrored};
    (item.color.a < 1.0f ? blended_ : opaque_).push_back(entry);
  }

  // Equal key and mirroring must end up adjacent, because emit compares only neighbours.
  std::sort(opaque_.begin(), opaque_.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.distance2 < b.distance2;
  });
  // Stable, so see-through items at equal distance keep their submission order and don't swap
  // between frames.
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Entry& a, const Entry& b) { return a.distance2 > b.distance2; });
  instances_.reserve(opaque_.size() + blended_.size());
  emit(scene, opaque_, false);
  emit(scene, blended_, true);
}

void DrawBatcher::emit(const SceneDraw& scene, const std::vector<Entry>& entries, bool blended) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const DrawItem& item = scene.items[entries[i].item];
    if (i == 0 || entries[i].key != entries[i - 1].key || entries[i].mirrored != entries[i - 1].mirrored) {
      DrawBatch batch;
      // Taken from the key, not from item.mesh, which may name a different mesh of the same shape.
      batch.mesh = MeshHandle(entries[i].key >> 32);
      batch.texture = item.texture;
      batch.frontClockwise = entries[i].mirrored;
      batch.firstInstance = static_cast<uint32_t>(instances_.size());
      batch.blended = blended;
      batches_.push_back(batch);
    }
    // The count rises once for each instance pushed below, so a batch covers a contiguous run from
    // firstInstance.
    ++batches_.back().instanceCount;
    // A collapsed (zero-scale) item has no inverse; its normals no longer
    // matter, so the plain matrix avoids NaNs.
    const glm::mat4& model = entries[i].fit == kNoFit ? item.model : fits_[entries[i].fit];
    const glm::mat3 linear(model);
    const glm::mat3 normalMatrix =
        std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    InstanceData data;
    data.model = model;
    data.normal0 = normalMatrix[0];
    data.normal1 = normalMatrix[1];
    data.normal2 = normalMatrix[2];
    data.color = item.color;
    data.unlit = item.unlit ? 1.0f : 0.0f;
    instances_.push_back(data);
  }
}

}  // namespace tr
