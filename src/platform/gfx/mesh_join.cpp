/*
 * Rewrites a grid-like mesh with fewer triangles by merging flat neighbouring cells along z.
 * Triangles are first paired into rectangular cells by their exact x/z bounds, and each cell is
 * marked flat or not. Cells are then gathered into columns, and a first walk over the columns
 * collects every z where one of them breaks. A second walk emits one quad per run of continuing
 * cells between those cuts, and copies non-flat cells as they are. Anything that doesn't fit the
 * grid pattern ends the attempt with false, before the output is touched.
 */
#include "platform/gfx/mesh_join.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>

namespace tr {
namespace {

// Corners of a cell, counter-clockwise seen from +y.
enum Corner { k00 = 0, k10 = 1, k11 = 2, k01 = 3 };

// One x/z rectangle and the two triangles that fill it. UINT32_MAX in `corner` means no vertex has
// been seen there yet. `flat` starts true and is only ever cleared, so one failed test keeps the
// cell out of every run.
struct Cell {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  uint32_t corner[4] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
  uint32_t triangles[2] = {0, 0};
  int triangleCount = 0;
  bool flat = true;
  bool up = true;  // front faces +y
};

// Rectangle bounds as raw float bits. Triangles pair up only when their bounds match bit for bit;
// no tolerance applies here.
struct RectKey {
  uint32_t bits[4];
  bool operator==(const RectKey& o) const {
    return std::equal(std::begin(bits), std::end(bits), std::begin(o.bits));
  }
};

struct RectHash {
  size_t operator()(const RectKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
    return size_t(h);
  }
};

// The comparison includes `eps` itself, so an `eps` of 0 asks for exact equality. A NaN component
// never compares as close.
bool close(const glm::vec3& a, const glm::vec3& b, float eps) {
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}
bool close(const glm::vec2& a, const glm::vec2& b, float eps) {
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

// Geometry queries on the source mesh, which is held by reference and must outlive this object.
struct Grid {
  const MeshData& mesh;
  float epsPos = 0, epsUv = 0;
  static constexpr float kEpsNormal = 1e-4f;

  // Without uvs every vertex reads as (0, 0), so the uv tests pass and only positions and normals
  // decide.
  glm::vec2 uv(uint32_t v) const { return mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[v]; }
  glm::vec3 pos(uint32_t v) const { return mesh.positions[v]; }
  glm::vec3 normal(uint32_t v) const { return mesh.normals[v]; }

  // Where the plane and uv map of `s` put the point at (x, z).
  float heightAt(const Cell& s, float x, float z) const {
    // The slopes come from three corners, so the result speaks for the whole cell only if the
    // fourth lies on the same plane. The divisors are nonzero because joinFlatCells rejects
    // rectangles without extent. With y0 = 1 at x0 = 0 and height 3 at x1 = 2, gx is 1 and x = 5
    // gives 6.
    const float y0 = pos(s.corner[k00]).y;
    const float gx = (pos(s.corner[k10]).y - y0) / (s.x1 - s.x0), gz = (pos(s.corner[k01]).y - y0) / (s.z1 - s.z0);
    return y0 + gx * (x - s.x0) + gz * (z - s.z0);
  }
  glm::vec2 uvAt(const Cell& s, float x, float z) const {
    const glm::vec2 u0 = uv(s.corner[k00]);
    const glm::vec2 gx = (uv(s.corner[k10]) - u0) / (s.x1 - s.x0), gz = (uv(s.corner[k01]) - u0) / (s.z1 - s.z0);
    return u0 + gx * (x - s.x0) + gz * (z - s.z0);
  }
  // True when `c` lies on the plane of `s`, faces the same way with the
  // same normal and continues its uv map.
  bool continues(const Cell& s, const Cell& c) const {
    // A non-flat cell continues nothing and is continued by nothing, which forces a break on both
    // sides of it.
    if (!s.flat || !c.flat || s.up != c.up) return false;
    if (!close(normal(s.corner[k00]), normal(c.corner[k00]), kEpsNormal)) return false;
    for (uint32_t v : c.corner) {
      const glm::vec3 p = pos(v);
      if (std::abs(p.y - heightAt(s, p.x, p.z)) > epsPos) return false;
      if (!close(uv(v), uvAt(s, p.x, p.z), epsUv)) return false;
    }
    return true;
  }
};

}  // namespace

// `mesh` is only read, and `out` is assigned in the last step, after every check has passed.
bool joinFlatCells(const MeshData& mesh, MeshData& out) {
  const size_t tris = mesh.indices.size() / 3;
  if (tris < 8 || tris % 2 != 0 || mesh.normals.size() != mesh.positions.size()) return false;
  if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size()) return false;
  MeshData bounded;
  bounded.positions = mesh.positions;
  recomputeBounds(bounded);
  const glm::vec3 extent = bounded.boundsMax - bounded.boundsMin;
  Grid grid{mesh};
  // The height tolerance grows with the mesh, since float rounding does too: an extent of 200
  // gives 8e-4. Below an extent of 1 it stays at 4e-6.
  grid.epsPos = 4e-6f * std::max({extent.x, extent.y, extent.z, 1.0f});
  grid.epsUv = 1e-5f;

  // Every triangle must be half of an x/z-aligned rectangle, two per rectangle.
  std::vector<Cell> cells;
  cells.reserve(tris / 2);
  std::unordered_map<RectKey, uint32_t, RectHash> byRect;
  byRect.reserve(tris / 2);
  for (size_t t = 0; t < tris; ++t) {
    const uint32_t* v = &mesh.indices[3 * t];
    float x0 = INFINITY, x1 = -INFINITY, z0 = INFINITY, z1 = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 p = mesh.positions[v[k]];
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    // Rejects triangles with no width in x or z, such as an upright wall along an axis. Written as
    // a negated comparison, it also rejects bounds that stayed at their infinite start values
    // because every coordinate was NaN.
    if (!(x1 > x0) || !(z1 > z0)) return false;
    const RectKey key{{std::bit_cast<uint32_t>(x0), std::bit_cast<uint32_t>(z0), std::bit_cast<uint32_t>(x1),
                       std::bit_cast<uint32_t>(z1)}};
    // The index stored for a new key is the position the push_back below is about to fill, so the
    // two must stay together.
    auto [it, fresh] = byRect.try_emplace(key, uint32_t(cells.size()));
    if (fresh) {
      Cell c;
      c.x0 = x0, c.z0 = z0, c.x1 = x1, c.z1 = z1;
      cells.push_back(c);
    }
    Cell& cell = cells[it->second];
    if (cell.triangleCount == 2) return false;
    cell.triangles[cell.triangleCount++] = uint32_t(t);
    const glm::vec3 a = mesh.positions[v[0]], b = mesh.positions[v[1]], c = mesh.positions[v[2]];
    // The y part of the cross product tells which way the winding faces. Two halves facing
    // opposite ways can't become one quad.
    const bool up = glm::cross(b - a, c - a).y > 0.0f;
    if (cell.triangleCount == 1) cell.up = up;
    else if (cell.up != up) cell.flat = false;
    bool used[4] = {false, false, false, false};
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 p = mesh.positions[v[k]];
      const bool atX0 = p.x == x0, atX1 = p.x == x1, atZ0 = p.z == z0, atZ1 = p.z == z1;
      if (!(atX0 || atX1) || !(atZ0 || atZ1)) return false;  // a corner inside the rectangle
      const int corner = atZ0 ? (atX0 ? k00 : k10) : (atX0 ? k01 : k11);
      // Catches a repeated corner: (x0,z0), (x1,z1), (x1,z1) spans the full rectangle but has no
      // area.
      if (used[corner]) return false;
      used[corner] = true;
      uint32_t& slot = cell.corner[corner];
      if (slot == UINT32_MAX) {
        slot = v[k];
      } else if (mesh.positions[slot].y != p.y || !close(grid.uv(slot), grid.uv(v[k]), 0.0f)) {
        cell.flat = false;  // a seam or a step through the cell
      }
      if (!close(mesh.normals[v[k]], mesh.normals[v[0]], Grid::kEpsNormal)) cell.flat = false;
    }
  }
  // Six triangle corners must have filled all four slots. Two triangles over the same three
  // corners leave one at UINT32_MAX.
  for (Cell& c : cells) {
    for (uint32_t v : c.corner)
      if (v == UINT32_MAX) return false;  // two triangles on one side of a diagonal
    if (c.triangleCount != 2) return false;
    if (!close(mesh.normals[c.corner[k00]], mesh.normals[c.corner[k11]], Grid::kEpsNormal)) c.flat = false;
    const glm::vec3 p00 = grid.pos(c.corner[k00]), p11 = grid.pos(c.corner[k11]);
    const glm::vec3 p10 = grid.pos(c.corner[k10]), p01 = grid.pos(c.corner[k01]);
    // On a plane, opposite corners of a rectangle have equal height sums. Heights 0 and 2 against
    // 1 and 1 pass; raising the 2 to 3 leaves a difference of 1 and the cell isn't flat. The uvs
    // are tested the same way below.
    if (std::abs(p00.y + p11.y - p10.y - p01.y) > grid.epsPos) c.flat = false;
    if (!close(grid.uv(c.corner[k00]) + grid.uv(c.corner[k11]), grid.uv(c.corner[k10]) + grid.uv(c.corner[k01]),
               grid.epsUv))
      c.flat = false;
  }

  // Columns of cells sharing an x range, in z order.
  std::unordered_map<uint64_t, std::vector<uint32_t>> columnOf;
  for (uint32_t i = 0; i < cells.size(); ++i) {
    // Both ends of the x range go into the key, so cells with the same x0 but different widths
    // land in separate columns.
    const uint64_t key = (uint64_t(std::bit_cast<uint32_t>(cells[i].x0)) << 32) | std::bit_cast<uint32_t>(cells[i].x1);
    columnOf[key].push_back(i);
  }
  std::vector<std::vector<uint32_t>> columns;
  columns.reserve(columnOf.size());
  for (auto& [key, list] : columnOf) {
    std::sort(list.begin(), list.end(), [&](uint32_t a, uint32_t b) { return cells[a].z0 < cells[b].z0; });
    columns.push_back(std::move(list));
  }
  // Orders the output by x0 instead of by the hash map's iteration order.
  std::sort(columns.begin(), columns.end(),
            [&](const auto& a, const auto& b) { return cells[a.front()].x0 < cells[b.front()].x0; });

  // Rows where any column breaks: every column is cut there.
  std::set<float> cuts;
  for (const auto& column : columns) {
    cuts.insert(cells[column.front()].z0);
    cuts.insert(cells[column.back()].z1);
    uint32_t start = column.front();
    for (size_t k = 1; k < column.size(); ++k) {
      const Cell& prev = cells[column[k - 1]];
      const Cell& c = cells[column[k]];
      if (c.z0 < prev.z1) return false;  // overlapping cells
      // Each cell is compared with the first of its run, not with its neighbour, so small
      // deviations can't add up along a long run. A gap in z also breaks the run, and then both of
      // its edges become cuts.
      if (c.z0 != prev.z1 || !grid.continues(cells[start], c)) {
        cuts.insert(prev.z1);
        cuts.insert(c.z0);
        start = column[k];
      }
    }
  }
  for (const Cell& c : cells) {
    // A cut through the middle of a cell would leave a corner on an edge.
    auto it = cuts.upper_bound(c.z0);
    // Checking the first cut above z0 is enough, as later ones lie further on. A cell from 0 to 2
    // beside a column cut at 1 fails; a cut at exactly 2 is fine.
    if (it != cuts.end() && *it < c.z1) return false;
  }

  MeshData joined;
  // Vertices aren't shared between emitted pieces: a quad adds four and a copied cell six.
  auto copyVertex = [&](uint32_t v) {
    joined.positions.push_back(mesh.positions[v]);
    joined.normals.push_back(mesh.normals[v]);
    if (!mesh.uvs.empty()) joined.uvs.push_back(mesh.uvs[v]);
    return uint32_t(joined.positions.size() - 1);
  };
  auto emitQuad = [&](const Cell& first, const Cell& last) {
    const uint32_t c00 = copyVertex(first.corner[k00]), c10 = copyVertex(first.corner[k10]);
    const uint32_t c11 = copyVertex(last.corner[k11]), c01 = copyVertex(last.corner[k01]);
    // One normal for the whole quad, as the cells had.
    for (uint32_t v : {c10, c11, c01}) joined.normals[v] = joined.normals[c00];
    if (first.up) joined.indices.insert(joined.indices.end(), {c00, c01, c11, c00, c11, c10});
    else joined.indices.insert(joined.indices.end(), {c00, c11, c01, c00, c10, c11});
  };
  auto emitCell = [&](const Cell& c) {
    // Copies through the original indices instead of `corner`, which holds one vertex per corner
    // and would lose the second value at a seam.
    for (uint32_t t : c.triangles)
      for (int k = 0; k < 3; ++k) joined.indices.push_back(copyVertex(mesh.indices[3 * size_t(t) + size_t(k)]));
  };
  for (const auto& column : columns) {
    size_t k = 0;
    while (k < column.size()) {
      const Cell& first = cells[column[k]];
      if (!first.flat) {
        emitCell(first);
        ++k;
        continue;
      }
      size_t end = k;
      while (end + 1 < column.size()) {
        const Cell& prev = cells[column[end]];
        const Cell& next = cells[column[end + 1]];
        // Cuts from other columns end a run too. Six level cells from 0 to 6 with a cut at 4
        // become two quads, 0 to 4 and 4 to 6.
        if (next.z0 != prev.z1 || cuts.count(prev.z1) || !grid.continues(first, next)) break;
        ++end;
      }
      emitQuad(first, cells[column[end]]);
      k = end + 1;
    }
  }
  // With 24 source indices, 18 or fewer are accepted, since 18 * 4 equals 24 * 3.
  if (joined.indices.size() * 4 > mesh.indices.size() * 3) return false;  // not worth it
  recomputeBounds(joined);
  out = std::move(joined);
  return true;
}

}  // namespace tr
