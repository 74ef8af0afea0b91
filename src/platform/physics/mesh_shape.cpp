#include "platform/physics/mesh_shape.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace tr {

namespace {

// The triangles must cover every cell of one regular x/z grid exactly once,
// two per cell, all cells split along the same diagonal, with a single
// height at each grid point: then the height field has the very same
// surface (grid points within a thousandth of a cell of the vertices).
// Reads the caller's vertices (times `scale`) in place: a ground's hundred
// thousand vertices are not copied to find its grid.
bool detectGrid(const std::vector<glm::vec3>& vertices, const glm::vec3& scale, const std::vector<uint32_t>& idx,
                HeightGrid& g) {
  const size_t n = vertices.size();
  const size_t tris = idx.size() / 3;
  if (n < 3 || tris < 2 || tris % 2 != 0) return false;
  for (uint32_t i : idx)
    if (i >= n) return false;  // a look-up may ask with data that create() would refuse
  auto X = [&](size_t v) { return vertices[v].x * scale.x; };
  auto Y = [&](size_t v) { return vertices[v].y * scale.y; };
  auto Z = [&](size_t v) { return vertices[v].z * scale.z; };
  float minX = X(0), maxX = X(0), minZ = Z(0), maxZ = Z(0);
  for (size_t v = 1; v < n; ++v) {
    minX = std::min(minX, X(v));
    maxX = std::max(maxX, X(v));
    minZ = std::min(minZ, Z(v));
    maxZ = std::max(maxZ, Z(v));
  }
  // The grid step: the shortest step along each axis between two corners of one triangle.
  const float eps = 1e-6f * std::max({maxX - minX, maxZ - minZ, 1.0f});
  float stepX = maxX - minX, stepZ = maxZ - minZ;
  for (size_t t = 0; t < tris; ++t)
    for (int a = 0; a < 3; ++a) {
      const size_t p = idx[3 * t + size_t(a)], q = idx[3 * t + size_t((a + 1) % 3)];
      const float dx = std::abs(X(p) - X(q)), dz = std::abs(Z(p) - Z(q));
      if (dx > eps) stepX = std::min(stepX, dx);
      if (dz > eps) stepZ = std::min(stepZ, dz);
    }
  if (!(stepX > eps) || !(stepZ > eps)) return false;
  const double cellsX = std::round(double(maxX - minX) / stepX), cellsZ = std::round(double(maxZ - minZ) / stepZ);
  if (cellsX < 1 || cellsZ < 1 || cellsX * cellsZ != double(tris / 2)) return false;
  const int nx = int(cellsX) + 1, nz = int(cellsZ) + 1;
  const float dx = (maxX - minX) / float(cellsX), dz = (maxZ - minZ) / float(cellsZ);
  auto gridOf = [&](size_t v, int& ix, int& iz) {
    const float fx = (X(v) - minX) / dx, fz = (Z(v) - minZ) / dz;
    ix = int(std::lround(fx));
    iz = int(std::lround(fz));
    return std::abs(fx - float(ix)) < 1e-3f && std::abs(fz - float(iz)) < 1e-3f;
  };
  std::vector<float> heights(size_t(nx) * size_t(nz), std::nanf(""));
  std::vector<uint8_t> cells(size_t(nx - 1) * size_t(nz - 1), 0);  // bit k: the triangle without corner k
  for (size_t t = 0; t < tris; ++t) {
    int ix[3], iz[3];
    for (int a = 0; a < 3; ++a) {
      const size_t v = idx[3 * t + size_t(a)];
      if (!gridOf(v, ix[a], iz[a])) return false;
      float& h = heights[size_t(iz[a]) * size_t(nx) + size_t(ix[a])];
      if (std::isnan(h))
        h = Y(v);
      else if (std::abs(h - Y(v)) > 1e-4f)
        return false;  // two heights at one grid point: a wall or an overhang
    }
    const int x0 = std::min({ix[0], ix[1], ix[2]}), z0 = std::min({iz[0], iz[1], iz[2]});
    if (x0 >= nx - 1 || z0 >= nz - 1) return false;
    int corners = 0;  // corner k = (x0 + (k & 1), z0 + (k >> 1))
    for (int a = 0; a < 3; ++a) {
      const int cx = ix[a] - x0, cz = iz[a] - z0;
      if (cx > 1 || cz > 1) return false;
      corners |= 1 << (cx + 2 * cz);
    }
    int missing = -1;
    for (int k = 0; k < 4; ++k)
      if (!(corners & (1 << k))) missing = missing < 0 ? k : 4;
    if (missing < 0 || missing > 3) return false;  // not three corners of one cell
    uint8_t& cell = cells[size_t(z0) * size_t(nx - 1) + size_t(x0)];
    if (cell & (1 << missing)) return false;
    cell = uint8_t(cell | (1 << missing));
  }
  // Diagonal (x0, z0)-(x0+1, z0+1): the halves lack corners 1 and 2; the other diagonal: 0 and 3.
  const uint8_t split = cells[0];
  if (split != 0b0110 && split != 0b1001) return false;
  for (uint8_t c : cells)
    if (c != split) return false;
  g.nx = nx;
  g.nz = nz;
  g.minX = minX;
  g.minZ = minZ;
  g.dx = dx;
  g.dz = dz;
  g.rising = split == 0b0110;
  g.heights = std::move(heights);
  return true;
}


}  // namespace

bool MeshShape::builtFrom(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                          const glm::vec3& scale, bool convexHull) const {
  if (heightField()) {
    if (convexHull || fieldInput_ != std::pair<size_t, size_t>{vertices.size(), indices.size()}) return false;
    return grid_.matches(vertices, indices, scale);
  }
  if (convexHull != hull_ || vertices_.size() != vertices.size() * 3) return false;
  if (!convexHull && (indices_.size() != indices.size() ||
                      !std::equal(indices.begin(), indices.end(), indices_.begin(),
                                  [](uint32_t a, int b) { return int(a) == b; })))
    return false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    glm::vec3 s = vertices[i] * scale;
    if (s.x != vertices_[3 * i] || s.y != vertices_[3 * i + 1] || s.z != vertices_[3 * i + 2]) return false;
  }
  return true;
}

std::unique_ptr<MeshShape> MeshShape::create(const std::vector<glm::vec3>& vertices,
                                             const std::vector<uint32_t>& indices, const glm::vec3& scale,
                                             bool convexHull, std::string& error) {
  if (vertices.size() < 3) {
    error = "mesh has " + std::to_string(vertices.size()) + " vertices, needs at least 3";
    return nullptr;
  }
  if (!convexHull && (indices.empty() || indices.size() % 3 != 0)) {
    error = "mesh index count " + std::to_string(indices.size()) + " is not a positive multiple of 3";
    return nullptr;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      error = "mesh index " + std::to_string(i) + " is out of range (" + std::to_string(vertices.size()) +
              " vertices)";
      return nullptr;
    }
  }
  for (const glm::vec3& v : vertices) {
    glm::vec3 s = v * scale;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
      error = "mesh has a non-finite vertex";
      return nullptr;
    }
  }
  std::unique_ptr<MeshShape> m(new MeshShape());
  m->hull_ = convexHull;
  if (!convexHull && m->buildHeightField(vertices, indices, scale)) return m;
  m->vertices_.reserve(vertices.size() * 3);
  for (const glm::vec3& v : vertices) {
    glm::vec3 s = v * scale;
    m->vertices_.insert(m->vertices_.end(), {s.x, s.y, s.z});
  }
  if (convexHull) {
    auto hull = std::make_unique<btConvexHullShape>(m->vertices_.data(), int(vertices.size()),
                                                    int(3 * sizeof(float)));
    hull->optimizeConvexHull();
    m->shape_ = std::move(hull);
    return m;
  }
  m->indices_.assign(indices.begin(), indices.end());
  btIndexedMesh part;
  part.m_numTriangles = int(indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices_.data());
  part.m_triangleIndexStride = int(3 * sizeof(int));
  part.m_numVertices = int(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices_.data());
  part.m_vertexStride = int(3 * sizeof(float));
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  m->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
  m->arrays_->addIndexedMesh(part, PHY_INTEGER);
  m->shape_ = std::make_unique<btBvhTriangleMeshShape>(m->arrays_.get(), true);
  return m;
}


// Every triangle is half of one cell of this grid, on its diagonal, with
// the heights of its grid points, and every cell is covered once: the very
// surface this grid describes (checked without building anything).
bool HeightGrid::matches(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                         const glm::vec3& scale) const {
  if (indices.size() != size_t(nx - 1) * size_t(nz - 1) * 6) return false;
  std::vector<uint8_t> cells(size_t(nx - 1) * size_t(nz - 1), 0);
  const uint8_t split = rising ? 0b0110 : 0b1001;
  const float toX = 1.0f / dx, toZ = 1.0f / dz;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    int ix[3], iz[3];
    for (int a = 0; a < 3; ++a) {
      const uint32_t i = indices[t + size_t(a)];
      if (i >= vertices.size()) return false;
      const glm::vec3 v = vertices[i] * scale;
      const float fx = (v.x - minX) * toX, fz = (v.z - minZ) * toZ;
      if (!(fx > -0.5f && fx < float(nx) - 0.5f && fz > -0.5f && fz < float(nz) - 0.5f)) return false;
      ix[a] = int(fx + 0.5f);  // both are above -0.5: rounding to nearest
      iz[a] = int(fz + 0.5f);
      if (std::abs(fx - float(ix[a])) >= 1e-3f || std::abs(fz - float(iz[a])) >= 1e-3f) return false;
      if (std::abs(heights[size_t(iz[a]) * size_t(nx) + size_t(ix[a])] - v.y) > 1e-4f) return false;
    }
    const int x0 = std::min({ix[0], ix[1], ix[2]}), z0 = std::min({iz[0], iz[1], iz[2]});
    if (x0 >= nx - 1 || z0 >= nz - 1) return false;
    int corners = 0;
    for (int a = 0; a < 3; ++a) {
      const int cx = ix[a] - x0, cz = iz[a] - z0;
      if (cx > 1 || cz > 1) return false;
      corners |= 1 << (cx + 2 * cz);
    }
    const int missing = 0b1111 & ~corners;
    if ((missing & (missing - 1)) != 0 || !(missing & split)) return false;  // not one half on the diagonal
    uint8_t& cell = cells[size_t(z0) * size_t(nx - 1) + size_t(x0)];
    if (cell & missing) return false;
    cell = uint8_t(cell | missing);
  }
  for (uint8_t c : cells)
    if (c != split) return false;
  return true;
}

bool HeightGrid::operator==(const HeightGrid& o) const {
  return nx == o.nx && nz == o.nz && minX == o.minX && minZ == o.minZ && dx == o.dx && dz == o.dz &&
         rising == o.rising && heights == o.heights;
}

bool MeshShape::buildHeightField(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                                 const glm::vec3& scale) {
  HeightGrid g;
  if (!detectGrid(vertices, scale, indices, g)) return false;
  grid_ = std::move(g);
  const std::vector<float>& heights = grid_.heights;
  float lo = heights[0], hi = heights[0];
  for (float h : heights) {
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (hi - lo < 1e-3f) hi = lo + 1e-3f;
  const int nx = grid_.nx, nz = grid_.nz;
  auto field = std::make_unique<btHeightfieldTerrainShape>(nx, nz, heights.data(), lo, hi, 1, grid_.rising);
  field->setLocalScaling(btVector3(grid_.dx, 1, grid_.dz));
  // The field is centred on its bounds; the mesh's origin stays where it was.
  const btVector3 centre(grid_.minX + 0.5f * grid_.dx * float(nx - 1), 0.5f * (lo + hi),
                         grid_.minZ + 0.5f * grid_.dz * float(nz - 1));
  if (centre.isZero()) {
    shape_ = std::move(field);
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btTransform at;
    at.setIdentity();
    at.setOrigin(centre);
    compound->addChildShape(at, field.get());
    field_ = std::move(field);
    shape_ = std::move(compound);
  }
  // The grid is all the field needs and all a later look-up compares.
  fieldInput_ = {vertices.size(), indices.size()};
  return true;
}

MeshShape::~MeshShape() {
  shape_.reset();  // the BVH refers to the arrays, a compound to the field
  field_.reset();
  arrays_.reset();
}

}  // namespace tr
