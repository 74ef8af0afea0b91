#include "platform/mesh/mesh.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/engine_local.h"
#include "platform/core/parsed_documents.h"
#include "platform/gfx/mesh_builders.h"

namespace tr {
namespace {
// The shapes come from the renderer's generators (faceted, counter-clockwise
// from outside, bounds filled in), so scene meshes and code-built meshes
// share one set of builders.
std::shared_ptr<Mesh> fromData(const char* name, MeshData&& d) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->vertices = std::move(d.positions);
  m->normals = std::move(d.normals);
  m->uvs = std::move(d.uvs);
  m->indices = std::move(d.indices);
  m->boundsMin = d.boundsMin;
  m->boundsMax = d.boundsMax;
  return m;
}
// Large built-in shapes (a finely divided ground) built by any engine of a
// store that keeps built results, by their kind and size: a later engine
// copies the data instead of building every triangle again. Never uploaded,
// never changed.
struct BuiltShapes {
  static constexpr size_t kMinVertices = 4096;  // smaller ones build faster than a look-up
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> byKey;
};

template <class Make>
std::shared_ptr<Mesh> builtOnce(const char* key, const Make& make) {
  Engine* engine = Engine::current();
  std::shared_ptr<BuiltShapes> shapes =
      engine && engine->options().parsedDocuments ? engine->options().parsedDocuments->kept<BuiltShapes>() : nullptr;
  if (!shapes) return make();
  {
    std::lock_guard<std::mutex> lock(shapes->mutex);
    auto it = shapes->byKey.find(std::string_view(key));
    if (it != shapes->byKey.end()) return std::make_shared<Mesh>(*it->second);
  }
  std::shared_ptr<Mesh> m = make();
  if (m->vertices.size() >= BuiltShapes::kMinVertices) {
    std::lock_guard<std::mutex> lock(shapes->mutex);
    shapes->byKey.emplace(key, std::make_shared<const Mesh>(*m));
  }
  return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::box(Vec3 s) { return fromData("box", makeBox(s)); }

std::shared_ptr<Mesh> Mesh::cylinder(float r, float height, int seg) {
  return fromData("cylinder", makeCylinder(r, height, std::max(3, seg)));
}

std::shared_ptr<Mesh> Mesh::sphere(float r, int seg, int rings) {
  return fromData("sphere", makeSphere(r, std::max(3, seg), std::max(2, rings)));
}

// Every triangle owns its vertices: a height edit followed by
// recalculateNormals keeps the faceted look (move all copies of a grid
// point, e.g. by computing the height from the vertex position).
std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int sx, int sz) {
  return fromData("plane", makePlane(size, std::max(1, sx), std::max(1, sz)));
}

std::shared_ptr<Mesh> Mesh::boxes(const std::vector<BoxPart>& parts) {
  MeshData all;
  for (const BoxPart& p : parts) {
    MeshData b = makeBox(p.size);
    const uint32_t base = uint32_t(all.positions.size());
    for (glm::vec3& v : b.positions) all.positions.push_back(v + p.center);
    all.normals.insert(all.normals.end(), b.normals.begin(), b.normals.end());
    all.uvs.insert(all.uvs.end(), b.uvs.begin(), b.uvs.end());
    for (uint32_t i : b.indices) all.indices.push_back(base + i);
  }
  std::shared_ptr<Mesh> m = fromData("boxes", std::move(all));
  m->recalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::builtin(const std::string& name) {
  struct Cache {
    std::map<std::string, std::shared_ptr<Mesh>> byName;
  };
  auto& cache = engineLocal<Cache>().byName;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box") m = box();
  else if (name == "cylinder") m = cylinder();
  else if (name == "sphere") m = sphere();
  else if (name == "plane") m = plane();
  else if (name == "quad") m = plane(Vec2(1), 1, 1);
  if (m) cache[name] = m;
  return m;
}

namespace {
struct RenderData {
  bool wanted = false;
};
}  // namespace

bool Mesh::renderDataWanted() { return engineLocal<RenderData>().wanted; }
void Mesh::wantRenderData() { engineLocal<RenderData>().wanted = true; }

void Mesh::dropRenderData() {
  std::vector<Vec3>().swap(normals);
  std::vector<Vec2>().swap(uvs);
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = vertices[0];
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
  }
  for (auto& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
}

bool FieldTraits<std::shared_ptr<Mesh>>::load(const nlohmann::json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (j.is_string()) {
    v = Mesh::builtin(j.get<std::string>());
    return v ? true : ctx.fail("unknown mesh '" + j.get<std::string>() + "' (box, cylinder, sphere, plane, quad)");
  }
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
    return ctx.fail("a mesh is a name or {\"shape\": ..., \"size\": ...}");
  std::string shape = j["shape"].get<std::string>();
  auto num = [&](const char* k, float d) { return j.contains(k) && j[k].is_number() ? j[k].get<float>() : d; };
  auto vec = [&](const char* k, int i, float d) {
    return j.contains(k) && j[k].is_array() && j[k].size() > size_t(i) && j[k][i].is_number() ? j[k][i].get<float>() : d;
  };
  // Shapes of one kind and size share a mesh within a file (the renderer
  // draws them together, and a load builds each once); nothing changes a
  // built-in mesh in place.
  // A large one loaded where nothing draws keeps no normals or uvs (a fine
  // ground's are megabytes), and is kept apart from one that has them.
  const bool bare = !Mesh::renderDataWanted();
  auto sharedShape = [&](const char* kind, float a, float b, float c, const auto& make) {
    char key[128];
    std::snprintf(key, sizeof key, "mesh %s %a %a %a%s", kind, double(a), double(b), double(c), bare ? " bare" : "");
    std::shared_ptr<void>& kept = ctx.shared(key);
    if (!kept)
      kept = builtOnce(key, [&] {
        std::shared_ptr<Mesh> m = make();
        if (bare && m->vertices.size() >= BuiltShapes::kMinVertices) m->dropRenderData();
        return m;
      });
    v = std::static_pointer_cast<Mesh>(kept);
  };
  if (shape == "box") {
    const Vec3 size(vec("size", 0, 1), vec("size", 1, 1), vec("size", 2, 1));
    sharedShape("box", size.x, size.y, size.z, [&] { return Mesh::box(size); });
  } else if (shape == "cylinder") {
    const float radius = num("radius", 0.5f), height = num("height", 1);
    const int segments = int(num("segments", 16));
    sharedShape("cylinder", radius, height, float(segments), [&] { return Mesh::cylinder(radius, height, segments); });
  } else if (shape == "sphere") {
    const float radius = num("radius", 0.5f);
    const int segments = int(num("segments", 12)), rings = int(num("rings", 8));
    sharedShape("sphere", radius, float(segments), float(rings), [&] { return Mesh::sphere(radius, segments, rings); });
  } else if (shape == "plane") {
    const Vec2 size(vec("size", 0, 10), vec("size", 1, 10));
    const int nx = int(vec("subdiv", 0, 1)), nz = int(vec("subdiv", 1, 1));
    char kind[64];
    std::snprintf(kind, sizeof kind, "plane %d %d", nx, nz);
    sharedShape(kind, size.x, size.y, 0, [&] { return Mesh::plane(size, nx, nz); });
  } else if (shape == "boxes") {
    if (!j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
      return ctx.fail("a \"boxes\" mesh needs a non-empty \"parts\" list");
    std::vector<Mesh::BoxPart> parts;
    for (size_t i = 0; i < j["parts"].size(); ++i) {
      const nlohmann::json& p = j["parts"][i];
      auto three = [&](const char* k, Vec3& out) {
        if (!p.contains(k)) return true;
        const nlohmann::json& a = p[k];
        if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) return false;
        out = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
        return true;
      };
      Mesh::BoxPart part;
      if (!p.is_object() || !three("size", part.size) || !three("center", part.center))
        return ctx.fail("part " + std::to_string(i) + " of a \"boxes\" mesh needs \"size\" and \"center\" as three numbers");
      if (!(part.size.x > 0 && part.size.y > 0 && part.size.z > 0))
        return ctx.fail("part " + std::to_string(i) + " of a \"boxes\" mesh has a size that is not positive");
      parts.push_back(part);
    }
    v = Mesh::boxes(parts);
  } else return ctx.fail("unknown mesh shape '" + shape + "'");
  return true;
}

}  // namespace tr
