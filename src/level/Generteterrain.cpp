#include "level/Generteterrain.h"

#include <bit>
#include <cstring>
#include <mutex>
#include <vector>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/engine_local.h"
#include "platform/core/parsed_documents.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(Generteterrain)

namespace {

// The source's data by a 64-bit hash of its bytes and its sizes.
struct SourceKey {
  uint64_t hash = 0;
  size_t vertices = 0, indices = 0, uvs = 0;
  bool operator==(const SourceKey&) const = default;
};

template <class T>
void hashBytes(uint64_t& h, const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  const size_t n = v.size() * sizeof(T);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
}

SourceKey keyOf(const Mesh& m) {
  uint64_t h = 0xcbf29ce484222325ull;
  hashBytes(h, m.vertices);
  hashBytes(h, m.indices);
  hashBytes(h, m.uvs);
  return {h, m.vertices.size(), m.indices.size(), m.uvs.size()};
}

// Grounds shaped by any engine of the store, by their inputs: the source's
// data, the origin and the two scales. What shaping changes is kept (the
// heights, and the normals where something draws), not the whole mesh; the
// two used last are kept.
struct SharedGrounds {
  struct Entry {
    SourceKey source;
    Vec3 origin{0};
    int32_t heightscale = 0;
    float detailscale = 0;
    std::vector<float> heights;
    std::vector<Vec3> normals;  // empty when shaped where nothing draws
    Vec3 boundsMin{0}, boundsMax{0};
  };
  static constexpr size_t kKept = 2;
  std::mutex mutex;
  std::vector<std::shared_ptr<const Entry>> entries;  // most recently used last
};

// Bitwise equality: a miss on -0.0 against 0.0 only shapes again.
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The last ground this engine shaped: its mesh, the source object and
// version it came from (the same template shaped again costs nothing) and
// whether it was made with normals and uvs. No copy of the source is kept:
// shaping replaces every height, so a fresh copy of the same source is
// known by comparing it with the result itself.
struct LastGround {
  std::weak_ptr<const Mesh> sourceObject;
  uint64_t sourceVersion = 0;
  Vec3 origin{0};
  int32_t heightscale = 0;
  float detailscale = 0;
  bool renderData = false;
  std::shared_ptr<Mesh> result;
};

// True when shaping `source` would give `result`: the same x and z at each
// vertex, the same triangles and (when it has render data) the same uvs.
bool shapedFrom(const Mesh& result, const Mesh& source, bool renderData) {
  if (result.vertices.size() != source.vertices.size() || !sameBits(result.indices, source.indices)) return false;
  if (renderData && !sameBits(result.uvs, source.uvs)) return false;
  for (size_t i = 0; i < source.vertices.size(); ++i) {
    const Vec3 &r = result.vertices[i], &s = source.vertices[i];
    if (std::bit_cast<uint32_t>(r.x) != std::bit_cast<uint32_t>(s.x) ||
        std::bit_cast<uint32_t>(r.z) != std::bit_cast<uint32_t>(s.z))
      return false;
  }
  return true;
}

// The ground's own mesh, heights still to be set: positions and triangles,
// and the uvs only where something draws (normals follow the heights).
std::shared_ptr<Mesh> unshapedCopy(const Mesh& source, bool renderData) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = source.name;
  mesh->vertices = source.vertices;
  mesh->indices = source.indices;
  if (renderData) mesh->uvs = source.uvs;
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Generteterrain::shaped(const std::shared_ptr<Mesh>& sourcePtr) const {
  const Mesh& source = *sourcePtr;
  const Vec3 origin = transform().position();
  const bool renderData = Mesh::renderDataWanted();
  LastGround& last = engineLocal<LastGround>();
  if (last.result && last.origin == origin && last.heightscale == heightscale && last.detailscale == detailscale &&
      last.renderData == renderData) {
    if (last.sourceObject.lock() == sourcePtr && last.sourceVersion == source.version) return last.result;
    if (shapedFrom(*last.result, source, renderData)) {
      last.sourceObject = sourcePtr;
      last.sourceVersion = source.version;
      return last.result;
    }
  }
  auto remember = [&](std::shared_ptr<Mesh> mesh) {
    last.sourceObject = sourcePtr;
    last.sourceVersion = source.version;
    last.origin = origin;
    last.heightscale = heightscale;
    last.detailscale = detailscale;
    last.renderData = renderData;
    last.result = mesh;
    return mesh;
  };

  Engine* engine = Engine::current();
  std::shared_ptr<SharedGrounds> shared =
      engine && engine->options().parsedDocuments ? engine->options().parsedDocuments->kept<SharedGrounds>() : nullptr;
  std::shared_ptr<const SharedGrounds::Entry> found;
  const SourceKey key = shared ? keyOf(source) : SourceKey{};
  if (shared) {
    std::lock_guard<std::mutex> lock(shared->mutex);
    auto& v = shared->entries;
    for (auto it = v.begin(); it != v.end(); ++it)
      if ((*it)->source == key && (*it)->origin == origin && (*it)->heightscale == heightscale &&
          (*it)->detailscale == detailscale) {
        found = *it;
        v.erase(it);
        v.push_back(found);
        break;
      }
  }

  auto mesh = unshapedCopy(source, renderData);
  if (found) {
    for (size_t i = 0; i < mesh->vertices.size(); ++i) mesh->vertices[i].y = found->heights[i];
    if (renderData && found->normals.empty()) mesh->recalculateNormals();  // shaped where nothing drew
    else if (renderData) mesh->normals = found->normals;
    mesh->boundsMin = found->boundsMin;
    mesh->boundsMax = found->boundsMax;
    mesh->changed();
    return remember(mesh);
  }
  // The height varies with x alone, and a grid's vertices share few x
  // values: each distinct one is sampled once.
  const float row = origin.z / detailscale * float(heightscale);
  std::unordered_map<uint32_t, float> heightAt;  // by the bits of x
  for (Vec3& v : mesh->vertices) {
    auto [at, fresh] = heightAt.try_emplace(std::bit_cast<uint32_t>(v.x), 0.f);
    if (fresh) at->second = perlinNoise((v.x + origin.x) / detailscale, row);
    v.y = at->second;
  }
  mesh->recalculateBounds();
  if (renderData) mesh->recalculateNormals();
  mesh->changed();

  if (shared) {
    auto entry = std::make_shared<SharedGrounds::Entry>();
    entry->source = key;
    entry->origin = origin;
    entry->heightscale = heightscale;
    entry->detailscale = detailscale;
    entry->heights.reserve(mesh->vertices.size());
    for (const Vec3& v : mesh->vertices) entry->heights.push_back(v.y);
    entry->normals = mesh->normals;
    entry->boundsMin = mesh->boundsMin;
    entry->boundsMax = mesh->boundsMax;
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->entries.push_back(std::move(entry));
    if (shared->entries.size() > SharedGrounds::kKept) shared->entries.erase(shared->entries.begin());
  }
  return remember(mesh);
}

void Generteterrain::start() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh) {
    logError("needs a MeshRenderer with a mesh; the ground keeps its shape");
    return;
  }
  if (detailscale == 0) {
    logError("detailscale is 0; the ground keeps its shape");
    return;
  }

  std::shared_ptr<Mesh> mesh = shaped(renderer->mesh);
  renderer->mesh = mesh;

  auto* collider = gameObject().addComponent<MeshCollider>();
  collider->setMesh(mesh);
}

}  // namespace tr
