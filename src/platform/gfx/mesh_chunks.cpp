/*
 * Cuts a mesh into grid cells by sorting triangle numbers into per-cell lists, then builds a
 * compact mesh from each non-empty list. Vertices shared within a piece stay shared, while those
 * used by several pieces are copied into each. Indices are used unchecked, so they must lie within
 * positions.
 */
#include "platform/gfx/mesh_chunks.h"

#include <algorithm>
#include <cmath>

namespace tr {

std::vector<MeshChunk> splitMesh(const MeshData& mesh, uint32_t maxTriangles) {
  std::vector<MeshChunk> out;
  const size_t tris = mesh.indices.size() / 3;
  if (tris <= maxTriangles || maxTriangles == 0) {
    out.push_back({mesh, {}});
    return out;
  }
  glm::vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
  // Coinciding corners are taken as bounds not filled in; they are recomputed on a copy because
  // the input is const.
  if (lo == hi) {
    MeshData bounded = mesh;
    recomputeBounds(bounded);
    lo = bounded.boundsMin;
    hi = bounded.boundsMax;
  }
  // Square-ish pieces: as many across each axis as its share of the extent.
  const float sx = std::max(hi.x - lo.x, 1e-6f), sz = std::max(hi.z - lo.z, 1e-6f);
  const double pieces = std::ceil(double(tris) / double(maxTriangles));
  // For 10000 triangles, a limit of 1000 and a 200 x 100 extent: pieces = 10, nx = round(sqrt(20))
  // = 4, nz = ceil(10 / 4) = 3.
  const int nx = std::clamp(int(std::round(std::sqrt(pieces * sx / sz))), 1, 64);
  const int nz = std::clamp(int(std::ceil(pieces / nx)), 1, 64);
  std::vector<std::vector<uint32_t>> byPiece(size_t(nx) * size_t(nz));
  for (size_t t = 0; t < tris; ++t) {
    const glm::vec3 c = (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
                         mesh.positions[mesh.indices[3 * t + 2]]) /
                        3.0f;
    // A centre on the far edge would give nx, one past the last cell, hence the clamp.
    const int ix = std::clamp(int((c.x - lo.x) / sx * float(nx)), 0, nx - 1);
    const int iz = std::clamp(int((c.z - lo.z) / sz * float(nz)), 0, nz - 1);
    byPiece[size_t(iz) * size_t(nx) + size_t(ix)].push_back(uint32_t(t));
  }
  const bool hasNormals = mesh.normals.size() == mesh.positions.size();
  const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
  // remap[v] holds only while seen[v] equals the current pass, so neither array needs clearing
  // between pieces. Passes start at 1, leaving 0 for untouched vertices.
  std::vector<uint32_t> remap(mesh.positions.size(), 0), seen(mesh.positions.size(), 0);
  uint32_t pass = 0;
  for (const std::vector<uint32_t>& list : byPiece) {
    if (list.empty()) continue;
    ++pass;
    MeshData piece;
    piece.indices.reserve(list.size() * 3);
    for (uint32_t t : list)
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = mesh.indices[3 * size_t(t) + size_t(k)];
        if (seen[v] != pass) {
          seen[v] = pass;
          remap[v] = uint32_t(piece.positions.size());
          piece.positions.push_back(mesh.positions[v]);
          if (hasNormals) piece.normals.push_back(mesh.normals[v]);
          if (hasUvs) piece.uvs.push_back(mesh.uvs[v]);
        }
        piece.indices.push_back(remap[v]);
      }
    recomputeBounds(piece);
    out.push_back({std::move(piece), {}});
  }
  return out;
}

}  // namespace tr
