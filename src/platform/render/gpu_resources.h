// The renderer's copies of engine assets on one GfxDevice: meshes, textures,
// off-screen targets and font atlases. Each upload is keyed by its asset and
// watched through a weak pointer, so it is refreshed when the asset's
// version changes and released (sweep) once the asset is gone. Assets may
// outlive a device (built-in meshes and named textures are cached for the
// whole run), so their gpuHandle fields are only written here, for display;
// what this cache holds is what counts.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/gfx_handles.h"

namespace tr {

class FontAtlas;
class GfxDevice;
class Mesh;
class RenderTarget;
class Texture;

class GpuResources {
 public:
  explicit GpuResources(GfxDevice& device) : device_(device) {}
  // Releases every upload; the device (and its context) must still live.
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // The uploads of a mesh: one, or for a big mesh (more than
  // kChunkTriangles triangles) one per piece of it on an x/z grid, so each
  // piece is culled on its own; a big grid whose cells lie flat along its
  // rows is first joined into long quads (mesh_join.h). Empty for null or
  // for data the device refuses (logged once per version).
  const std::vector<MeshHandle>& meshParts(const std::shared_ptr<Mesh>& mesh);
  // The first upload of the mesh (the whole of it when it is not cut), or 0.
  MeshHandle mesh(const std::shared_ptr<Mesh>& mesh) {
    const std::vector<MeshHandle>& parts = meshParts(mesh);
    return parts.empty() ? 0 : parts.front();
  }
  static constexpr uint32_t kChunkTriangles = 2048;
  TextureHandle texture(const std::shared_ptr<Texture>& texture);
  // Creates the target, or re-creates it when its size or depth changed.
  TargetHandle target(const std::shared_ptr<RenderTarget>& target);
  // The target's device handle if it was created here and is still alive.
  TargetHandle findTarget(const RenderTarget& target) const;
  // One-channel coverage texture of the atlas, re-uploaded when it changes.
  // The atlas must outlive this cache (the UI's atlases live for the run).
  TextureHandle fontAtlas(FontAtlas& atlas);

  // Releases uploads whose asset was destroyed. Cheap; call once a frame.
  void sweep();
  // Counts every upload, refresh and release: when it has not moved, the
  // same handles still show the same pixels.
  uint64_t changes() const { return changes_; }

  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size(); }
  size_t targetCount() const { return targets_.size(); }

 private:
  template <class T>
  struct Entry {
    std::weak_ptr<T> asset;
    uint32_t handle = 0;
    uint64_t version = 0;
    int width = 0, height = 0, depth = 0;
    std::vector<uint32_t> parts;  // meshes: every upload, handle first
  };
  template <class T>
  static bool same(const Entry<T>& e, const std::shared_ptr<T>& p) {
    return !e.asset.owner_before(p) && !p.owner_before(e.asset);
  }

  GfxDevice& device_;
  uint64_t changes_ = 0;
  const std::vector<MeshHandle> noParts_;
  std::unordered_map<const Mesh*, Entry<Mesh>> meshes_;
  std::unordered_map<const Texture*, Entry<Texture>> textures_;
  std::unordered_map<const RenderTarget*, Entry<RenderTarget>> targets_;
  struct AtlasEntry {
    uint32_t handle = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<const FontAtlas*, AtlasEntry> atlases_;
};

}  // namespace tr
