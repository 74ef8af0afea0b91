/*
 * Builds the basic shapes in code, recomputes bounds and normals, and loads meshes from scene
 * JSON. Box, cylinder and sphere are put together from quads and triangles that own their corners,
 * so each face is shaded flat; the plane shares its grid corners. Each shape computes its bounds
 * last, once all vertices are in. A JSON name leads to one cached mesh shared by all its users,
 * while a JSON object builds a new one.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <map>

namespace tr {
namespace {
// Appends a quad with its own vertices (flat shading).
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // Indices count from the start of the whole mesh, so a new face is offset by the vertices
  // already there.
  uint32_t base = uint32_t(m.vertices.size());
  // Taken from the first three corners and used for all four, so the corners should lie in one
  // plane and a, b, c must not be in line.
  Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  for (Vec3 p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Splits along the a-c diagonal into a, b, c and a, c, d, both wound the same way.
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
void tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
  uint32_t base = uint32_t(m.vertices.size());
  Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  for (Vec3 p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}
}  // namespace

// Faces wind so that cross(b - a, c - a) points outward.
std::shared_ptr<Mesh> Mesh::box(Vec3 s) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  Vec3 h = s * 0.5f;
  Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  quad(*m, p[4], p[5], p[6], p[7]);  // +z
  quad(*m, p[1], p[0], p[3], p[2]);  // -z
  quad(*m, p[5], p[1], p[2], p[6]);  // +x
  quad(*m, p[0], p[4], p[7], p[3]);  // -x
  quad(*m, p[7], p[6], p[2], p[3]);  // +y
  quad(*m, p[0], p[1], p[5], p[4]);  // -y
  m->recalculateBounds();
  return m;
}

// Every segment adds a side quad and two cap triangles: 10 vertices and 12 indices, so 16 segments
// give 160 vertices and 64 triangles. With seg at 0 the mesh stays empty.
std::shared_ptr<Mesh> Mesh::cylinder(float r, float height, int seg) {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  float h = height * 0.5f;
  for (int i = 0; i < seg; ++i) {
    float a0 = float(i) / seg * 6.2831853f, a1 = float(i + 1) / seg * 6.2831853f;
    Vec3 b0(std::cos(a0) * r, -h, std::sin(a0) * r), b1(std::cos(a1) * r, -h, std::sin(a1) * r);
    Vec3 t0 = b0 + Vec3(0, height, 0), t1 = b1 + Vec3(0, height, 0);
    quad(*m, b1, b0, t0, t1);
    tri(*m, Vec3(0, h, 0), t1, t0);
    tri(*m, Vec3(0, -h, 0), b0, b1);
  }
  m->recalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float r, int seg, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  // j runs from the top pole (0) to the bottom one (rings), and i goes round the y axis.
  auto at = [&](int i, int j) {
    float th = float(j) / rings * 3.14159265f, ph = float(i) / seg * 6.2831853f;
    return Vec3(std::sin(th) * std::cos(ph) * r, std::cos(th) * r, std::sin(th) * std::sin(ph) * r);
  };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < seg; ++i) {
      Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // At the top pole a and b are the same point, and at the bottom c and d meet, so one
      // triangle is enough there. A quad at the top would take its normal from an edge of zero
      // length.
      if (j == 0)
        tri(*m, a, c, d);
      else if (j == rings - 1)
        tri(*m, a, b, d);
      else
        quad(*m, a, b, c, d);
    }
  // the quads above wind inward on this parametrisation; flip them
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
  // The normals came from the old winding, so they have to turn together with the indices.
  for (auto& n : m->normals) n = -n;
  m->recalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int sx, int sz) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  // At least one cell each way, as the counts are divisors below.
  sx = std::max(1, sx);
  sz = std::max(1, sz);
  // Shared grid vertices so a height edit moves neighbouring faces together.
  for (int j = 0; j <= sz; ++j)
    for (int i = 0; i <= sx; ++i) {
      m->vertices.push_back({(float(i) / sx - 0.5f) * size.x, 0, (float(j) / sz - 0.5f) * size.y});
      m->normals.push_back({0, 1, 0});
      m->uvs.push_back({float(i) / sx, float(j) / sz});
    }
  for (int j = 0; j < sz; ++j)
    for (int i = 0; i < sx; ++i) {
      // A row holds sx + 1 vertices. For a single cell a, b, c, d are 0, 1, 2, 3, and the
      // triangles 0, 2, 3 and 0, 3, 1 both face up.
      uint32_t a = uint32_t(j * (sx + 1) + i), b = a + 1, c = a + uint32_t(sx + 1), d = c + 1;
      m->indices.insert(m->indices.end(), {a, c, d, a, d, b});
    }
  m->recalculateBounds();
  return m;
}

// Callers asking for the same name share one object, so an edit to it shows everywhere it is used.
// Unknown names return null and are not cached.
std::shared_ptr<Mesh> Mesh::builtin(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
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

// Has to be called again after vertices are edited. An empty mesh gets a zero box at the origin.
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

// Every index must be below the vertex count. Corners shared between faces come out smooth, while
// faces with their own corners stay flat.
void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // Left unnormalised on purpose: its length is twice the triangle's area, so larger faces weigh
    // more in the sum.
    Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
  }
  // A vertex in no triangle, or whose faces cancel out, points up, since a zero vector cannot be
  // normalised.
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
  // Missing or non-numeric values take the default, so a box with "size": [2] becomes 2 x 1 x 1.
  // The contains() test must come first, because a const JSON object may not be indexed by a key
  // it lacks.
  auto num = [&](const char* k, float d) { return j.contains(k) && j[k].is_number() ? j[k].get<float>() : d; };
  auto vec = [&](const char* k, int i, float d) {
    return j.contains(k) && j[k].is_array() && j[k].size() > size_t(i) && j[k][i].is_number() ? j[k][i].get<float>() : d;
  };
  if (shape == "box") v = Mesh::box({vec("size", 0, 1), vec("size", 1, 1), vec("size", 2, 1)});
  else if (shape == "cylinder") v = Mesh::cylinder(num("radius", 0.5f), num("height", 1), int(num("segments", 16)));
  else if (shape == "sphere") v = Mesh::sphere(num("radius", 0.5f), int(num("segments", 12)), int(num("rings", 8)));
  else if (shape == "plane")
    v = Mesh::plane({vec("size", 0, 10), vec("size", 1, 10)}, int(vec("subdiv", 0, 1)), int(vec("subdiv", 1, 1)));
  else return ctx.fail("unknown mesh shape '" + shape + "'");
  return true;
}

}  // namespace tr
