/*
 * Groups meshes that become the same data once each is centred and scaled to its own bounding box.
 * Filing normalizes a mesh, hashes the rounded result to find candidate shapes, then compares the
 * real values before joining one or starting a new one. Removal keeps the member lists, the shape
 * table and the hash index in step. A lookup returns the first member of the shape and the matrix
 * that maps its data onto the requested mesh.
 */
#include "platform/gfx/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tr {
namespace {

// Unit-box coordinates closer than this are the same; a member drawn with
// another's data is off by at most this share of its size.
constexpr float kTolerance = 2e-4f;

uint64_t mix(uint64_t h, int64_t v) { return (h ^ uint64_t(v)) * 1099511628211ull; }
// Rounds to steps of 8e-4, so 0.5 and 0.5001 both give 625. The hash only narrows the search;
// near() makes the decision.
int64_t grid(float v) { return int64_t(std::llround(double(v) / double(kTolerance * 4))); }

bool near(const glm::vec3& a, const glm::vec3& b) {
  return std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance && std::abs(a.z - b.z) <= kTolerance;
}
bool near(const glm::vec2& a, const glm::vec2& b) {
  return std::abs(a.x - b.x) <= kTolerance && std::abs(a.y - b.y) <= kTolerance;
}

}  // namespace

void MeshShapes::file(MeshHandle mesh, const MeshData& data) {
  // Done before the checks below, so a mesh whose new data is turned away is no longer tied to its
  // old shape.
  remove(mesh);
  const size_t count = data.positions.size();
  if (count == 0 || count > kMaxVertices || data.normals.size() != count) return;
  if (!data.uvs.empty() && data.uvs.size() != count) return;
  glm::vec3 lo = data.positions[0], hi = lo;
  for (const glm::vec3& p : data.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  Member member;
  member.center = (lo + hi) * 0.5f;
  member.scale = (hi - lo) * 0.5f;
  // A scale of 1 avoids dividing by zero: a plane at y = 5 has centre 5 and gets unit coordinate
  // 0.
  for (int a = 0; a < 3; ++a)  // a flat axis keeps its own coordinates
    if (member.scale[a] <= 1e-6f * std::max(1.0f, std::abs(member.center[a]))) member.scale[a] = 1.0f;

  Shape shape;
  shape.positions.reserve(count);
  shape.normals.reserve(count);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 q = (data.positions[i] - member.center) / member.scale;
    // Fitting scales a normal by the inverse of the scale: in the unit box
    // it is the mesh's normal times the scale.
    const glm::vec3 scaled = data.normals[i] * member.scale;
    const float length = glm::length(scaled);
    const glm::vec3 n = length > 1e-12f ? scaled / length : glm::vec3(0.0f);
    shape.positions.push_back(q);
    shape.normals.push_back(n);
    for (int a = 0; a < 3; ++a) h = mix(mix(h, grid(q[a])), grid(n[a]));
  }
  shape.uvs = data.uvs;
  for (const glm::vec2& uv : shape.uvs) h = mix(mix(h, grid(uv.x)), grid(uv.y));
  shape.indices = data.indices;
  for (uint32_t i : shape.indices) h = mix(h, i);
  shape.hash = h;

  auto [from, to] = byHash_.equal_range(h);
  for (auto it = from; it != to; ++it) {
    Shape& s = shapes_.at(it->second);
    // Indices must match exactly, so the same box with its vertices in another order is a
    // different shape.
    if (s.indices != shape.indices || s.uvs.size() != shape.uvs.size() || s.positions.size() != count) continue;
    bool same = true;
    for (size_t i = 0; same && i < count; ++i)
      same = near(s.positions[i], shape.positions[i]) && near(s.normals[i], shape.normals[i]);
    for (size_t i = 0; same && i < shape.uvs.size(); ++i) same = near(s.uvs[i], shape.uvs[i]);
    if (!same) continue;
    member.shape = it->second;
    // Added at the back, so the mesh already drawing this shape stays the first.
    s.members.push_back(mesh);
    members_[mesh] = member;
    return;
  }
  member.shape = next_++;
  shape.members.push_back(mesh);
  byHash_.emplace(h, member.shape);
  shapes_.emplace(member.shape, std::move(shape));
  members_[mesh] = member;
}

void MeshShapes::remove(MeshHandle mesh) {
  auto it = members_.find(mesh);
  if (it == members_.end()) return;
  const uint32_t id = it->second.shape;
  members_.erase(it);
  Shape& s = shapes_.at(id);
  // Erasing keeps the order; if the first member leaves, the next one takes over the drawing.
  s.members.erase(std::find(s.members.begin(), s.members.end(), mesh));
  if (!s.members.empty()) return;
  auto [from, to] = byHash_.equal_range(s.hash);
  // Different shapes can have the same hash, so the entry is picked by id.
  for (auto h = from; h != to; ++h)
    if (h->second == id) {
      byHash_.erase(h);
      break;
    }
  shapes_.erase(id);
}

MeshHandle MeshShapes::drawnAs(MeshHandle mesh, glm::mat4* fit) const {
  auto it = members_.find(mesh);
  if (it == members_.end()) return mesh;
  const MeshHandle first = shapes_.at(it->second.shape).members.front();
  // `fit` is left unwritten whenever `mesh` itself is returned, so callers need to compare handles
  // or set it beforehand.
  if (first == mesh) return mesh;
  const Member& to = it->second;
  // For centred boxes, 2x1x3 drawn as 4x2x0.5 scales by (2, 2, 1/6), taking corner (1, 0.5, 1.5)
  // to (2, 1, 0.25).
  const Member& from = members_.at(first);
  // The first member's data back into the unit box, then out to this one's.
  *fit = glm::scale(glm::translate(glm::mat4(1.0f), to.center), to.scale / from.scale) *
         glm::translate(glm::mat4(1.0f), -from.center);
  return first;
}

}  // namespace tr
