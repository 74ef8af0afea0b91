/*
 * Derives normals and bounds for triangle meshes, merges meshes and checks that one can be drawn.
 * Merging relies on the other helpers: missing arrays are completed first, so positions, normals
 * and uvs stay parallel, and the bounds are refreshed last.
 */
#include "platform/gfx/mesh_data.h"

#include <algorithm>

namespace tr {

void recomputeFlatNormals(MeshData& mesh) {
  const size_t count = mesh.positions.size();
  std::vector<glm::vec3> sum(count, glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Triangles with an index out of range are skipped, as is an incomplete one at the end.
    if (a >= count || b >= count || c >= count) continue;
    // Unnormalised cross product: its length is twice the area, which
    // weights shared vertices by face size.
    const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a],
                                   mesh.positions[c] - mesh.positions[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  mesh.normals.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const float len = glm::length(sum[i]);
    // The length test also catches normals that cancel out, such as two equal triangles facing
    // opposite ways.
    mesh.normals[i] = len > 1e-12f ? sum[i] / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

void recomputeBounds(MeshData& mesh) {
  if (mesh.positions.empty()) {
    mesh.boundsMin = mesh.boundsMax = glm::vec3(0.0f);
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  glm::vec3 lo = mesh.positions.front(), hi = lo;
  for (const glm::vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  mesh.boundsMin = lo;
  mesh.boundsMax = hi;
}

namespace {
// Fills in missing normals and uvs so the arrays line up with positions.
void completeArrays(MeshData& mesh) {
  // Any count mismatch, not just an empty array, has the normals rebuilt from the triangles.
  if (mesh.normals.size() != mesh.positions.size()) recomputeFlatNormals(mesh);
  if (mesh.uvs.size() != mesh.positions.size()) mesh.uvs.resize(mesh.positions.size(), glm::vec2(0.0f));
}
}  // namespace

void appendMesh(MeshData& dst, const MeshData& src, const glm::mat4& transform) {
  completeArrays(dst);
  // A copy, so src stays unchanged while its gaps are filled, and appending a mesh to itself
  // works.
  MeshData part = src;
  completeArrays(part);
  const uint32_t base = static_cast<uint32_t>(dst.positions.size());
  // Keeps normals perpendicular under uneven scaling: stretching x by 2 halves a normal's x before
  // it is renormalised.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < part.positions.size(); ++i) {
    dst.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
    const glm::vec3 n = normalMatrix * part.normals[i];
    const float len = glm::length(n);
    dst.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f));
    dst.uvs.push_back(part.uvs[i]);
  }
  // A mirroring transform turns faces inside out; swapping two corners keeps
  // them counter-clockwise from outside.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    dst.indices.push_back(base + part.indices[i]);
    // With base = 24, triangle (0, 1, 2) becomes (24, 25, 26), or (24, 26, 25) when mirrored.
    dst.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
    dst.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
  }
  recomputeBounds(dst);
}

// Reports the first problem found as a string literal, so the caller frees nothing and tests for
// an empty string, not null. Empty normals or uvs are accepted.
const char* meshDataProblem(const MeshData& mesh) {
  const size_t count = mesh.positions.size();
  if (count == 0) return "mesh has no vertices";
  if (!mesh.normals.empty() && mesh.normals.size() != count) return "normal count differs from vertex count";
  if (!mesh.uvs.empty() && mesh.uvs.size() != count) return "uv count differs from vertex count";
  if (mesh.indices.empty()) return "mesh has no triangles";
  if (mesh.indices.size() % 3 != 0) return "index count is not a multiple of three";
  for (uint32_t index : mesh.indices) {
    if (index >= count) return "index past the last vertex";
  }
  return "";
}

}  // namespace tr
