/*
 * Uploads assets to the device when they are asked for and reuses each upload until its asset
 * changes. A lookup finds the entry by the asset's address, makes sure a mesh, texture or target
 * is still the one the entry was made for, and compares its version, or a target's size and depth.
 * What changed is refreshed in place where its size or cut allows and created anew otherwise.
 * sweep() drops the entries of dead assets, and changes_ moves with the work done.
 */
#include "platform/render/gpu_resources.h"

#include <string>

#include "platform/core/log.h"
#include "platform/font/font_atlas.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/mesh_chunks.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/mesh_join.h"
#include "platform/render/camera.h"
#include "platform/mesh/mesh.h"
#include "platform/render/texture.h"

namespace tr {
namespace {
constexpr const char* kLog = "Renderer";

MeshData toMeshData(const Mesh& m) {
  MeshData d;
  d.positions = m.vertices;
  d.normals = m.normals;
  d.uvs = m.uvs;
  d.indices = m.indices;
  d.boundsMin = m.boundsMin;
  d.boundsMax = m.boundsMax;
  // Code-built meshes may leave the bounds unset; culling needs them.
  if (d.boundsMin == d.boundsMax) recomputeBounds(d);
  return d;
}

std::string label(const std::string& name) { return name.empty() ? std::string("(unnamed)") : "'" + name + "'"; }

}  // namespace

GpuResources::~GpuResources() {
  for (auto& [k, e] : meshes_)
    for (uint32_t h : e.parts) device_.destroyMesh(h);
  for (auto& [k, e] : textures_) device_.destroyTexture(e.handle);
  for (auto& [k, e] : targets_) device_.destroyTarget(e.handle);
  for (auto& [k, e] : atlases_) device_.destroyTexture(e.handle);
}

// The returned list lives inside the cache entry: a later call for a changed mesh alters it, and
// sweep() removes it once the mesh is gone. Null gets the shared empty list and makes no entry.
const std::vector<MeshHandle>& GpuResources::meshParts(const std::shared_ptr<Mesh>& m) {
  if (!m) return noParts_;
  auto [it, fresh] = meshes_.try_emplace(m.get());
  Entry<Mesh>& e = it->second;
  auto release = [&] {
    for (uint32_t h : e.parts) device_.destroyMesh(h);
    e.parts.clear();
    e.handle = 0;
  };
  // The address already matched as the map key, so it is ownership that is compared; this still
  // tells two meshes apart when the first has expired.
  if (!fresh && !same(e, m)) {
    // An earlier mesh at this address died before the sweep saw it.
    release();
    e = Entry<Mesh>{};
  }
  if (!fresh && e.version == m->version) return e.parts;
  // Recorded before the data is checked, so a refused mesh is not checked and logged again until
  // its version moves.
  e.asset = m;
  e.version = m->version;
  ++changes_;
  if (m->vertices.empty()) {
    release();  // not filled in yet: nothing to draw, nothing wrong
  } else {
    const MeshData data = toMeshData(*m);
    if (const char* problem = meshDataProblem(data); *problem) {
      Log::error(kLog, "mesh " + label(m->name) + " cannot be drawn: " + problem);
      release();
    } else {
      // A big ground flat along its rows is drawn as a few long quads (the
      // same surface); what remains big is cut into pieces culled apart.
      MeshData joined;
      // 6144 indices are 2048 triangles and stay whole; 6147 make 2049 and count as big.
      const bool big = data.indices.size() / 3 > kChunkTriangles;
      std::vector<MeshChunk> chunks = splitMesh(big && joinFlatCells(data, joined) ? joined : data, kChunkTriangles);
      if (chunks.size() == e.parts.size()) {
        // Same cut: each upload is refreshed in place and keeps its handle.
        for (size_t i = 0; i < chunks.size(); ++i) device_.updateMesh(e.parts[i], chunks[i].near);
      } else {
        release();
        // A piece the device gives no handle for is left out of parts.
        for (const MeshChunk& c : chunks)
          if (MeshHandle h = device_.createMesh(c.near)) e.parts.push_back(h);
      }
      e.handle = e.parts.empty() ? 0 : e.parts.front();
    }
  }
  // Copied out for display; the decisions above use only the entry's own values.
  m->gpuHandle = e.handle;
  m->gpuVersion = e.version;
  return e.parts;
}

TextureHandle GpuResources::texture(const std::shared_ptr<Texture>& t) {
  if (!t) return 0;
  auto [it, fresh] = textures_.try_emplace(t.get());
  Entry<Texture>& e = it->second;
  if (!fresh && !same(e, t)) {
    device_.destroyTexture(e.handle);
    e = Entry<Texture>{};
  }
  if (!fresh && e.version == t->version) return e.handle;
  // Must come before the size check and the upload, which both read the pixels.
  t->decode();  // a named picture's pixels, on its first draw
  e.asset = t;
  e.version = t->version;
  ++changes_;
  // Four bytes a pixel: a 64x64 picture needs exactly 16384. The sides are widened before
  // multiplying so that large ones do not overflow int.
  const bool valid = t->width > 0 && t->height > 0 && t->rgba.size() == size_t(t->width) * size_t(t->height) * 4;
  if (!valid) {
    Log::error(kLog, "texture " + label(t->name) + " (" + std::to_string(t->width) + "x" + std::to_string(t->height) +
                         ", " + std::to_string(t->rgba.size()) + " bytes) cannot be drawn");
    device_.destroyTexture(e.handle);
    e.handle = 0;
  } else if (e.handle && e.width == t->width && e.height == t->height) {
    device_.updateTexture(e.handle, 0, 0, t->width, t->height, t->rgba.data());
  } else {
    // A texture of another size cannot be refreshed in place, so the old one goes first and the
    // handle may change; callers should ask again each time they draw.
    device_.destroyTexture(e.handle);
    e.handle = device_.createTexture(t->width, t->height, t->rgba.data(), true, false);
    e.width = t->width;
    e.height = t->height;
  }
  t->gpuHandle = e.handle;
  t->gpuVersion = e.version;
  return e.handle;
}

TargetHandle GpuResources::target(const std::shared_ptr<RenderTarget>& t) {
  if (!t) return 0;
  auto [it, fresh] = targets_.try_emplace(t.get());
  Entry<RenderTarget>& e = it->second;
  if (!fresh && !same(e, t)) {
    device_.destroyTarget(e.handle);
    e = Entry<RenderTarget>{};
  }
  // Only having depth or not matters: going from 16 to 32 bits gives 24 both times and keeps the
  // target, while going to 0 re-creates it.
  const int depth = t->depthBits > 0 ? 24 : 0;
  // Unchanged (or refused before at this size): no new attempt every frame.
  if (!fresh && e.asset.lock() && e.width == t->width && e.height == t->height && e.depth == depth) return e.handle;
  e.asset = t;
  ++changes_;
  device_.destroyTarget(e.handle);
  // Size and depth are stored even if creation fails, which is what lets the check above skip
  // repeated attempts.
  e.width = t->width;
  e.height = t->height;
  e.depth = depth;
  e.handle = t->width > 0 && t->height > 0 ? device_.createTarget(t->width, t->height, depth > 0) : 0;
  if (!e.handle)
    Log::error(kLog, "cannot create a " + std::to_string(t->width) + "x" + std::to_string(t->height) +
                         " off-screen target");
  t->gpuHandle = e.handle;
  return e.handle;
}

// Looks up without creating. An expired entry at this address was left by an earlier target, so
// its handle is not given out.
TargetHandle GpuResources::findTarget(const RenderTarget& t) const {
  auto it = targets_.find(&t);
  if (it == targets_.end() || it->second.asset.expired()) return 0;
  return it->second.handle;
}

TextureHandle GpuResources::fontAtlas(FontAtlas& atlas) {
  AtlasEntry& e = atlases_[&atlas];
  const int w = atlas.atlasWidth(), h = atlas.atlasHeight();
  if (e.handle && e.version == atlas.version()) return e.handle;
  // While the atlas has no full set of pixels, the previous upload stays in use, or 0 if there was
  // none. The version is left unrecorded, so the next call tries again.
  if (w <= 0 || h <= 0 || atlas.atlasPixels().size() < size_t(w) * size_t(h)) return e.handle;
  if (e.handle && e.width == w && e.height == h) {
    device_.updateTexture(e.handle, 0, 0, w, h, atlas.atlasPixels().data());
  } else {
    device_.destroyTexture(e.handle);
    e.handle = device_.createAlphaTexture(w, h, atlas.atlasPixels().data());
    e.width = w;
    e.height = h;
  }
  e.version = atlas.version();
  ++changes_;
  return e.handle;
}

// Font atlases are not swept: their entries hold no weak pointer and stay until the destructor.
void GpuResources::sweep() {
  std::erase_if(meshes_, [&](auto& kv) {
    if (!kv.second.asset.expired()) return false;
    ++changes_;
    for (uint32_t h : kv.second.parts) device_.destroyMesh(h);
    return true;
  });
  std::erase_if(textures_, [&](auto& kv) {
    if (!kv.second.asset.expired()) return false;
    ++changes_;
    device_.destroyTexture(kv.second.handle);
    return true;
  });
  std::erase_if(targets_, [&](auto& kv) {
    if (!kv.second.asset.expired()) return false;
    ++changes_;
    device_.destroyTarget(kv.second.handle);
    return true;
  });
}

}  // namespace tr
