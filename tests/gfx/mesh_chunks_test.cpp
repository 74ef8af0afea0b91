// Big meshes are cut into pieces on an x/z grid: every triangle lands in
// exactly one piece, unchanged, and small meshes stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/gfx/mesh_builders.h"
#include "platform/gfx/mesh_chunks.h"

namespace tr {
namespace {

using Triangle = std::array<float, 9>;

// Lists each triangle as its nine corner coordinates, sorted so that meshes can be compared
// whatever their triangle order. Corner order is kept, so a flipped triangle counts as different.
std::vector<Triangle> triangles(const MeshData& m) {
  std::vector<Triangle> out;
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty mesh from
  // wrapping around.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 p = m.positions[m.indices[i + size_t(k)]];
      t[size_t(3 * k)] = p.x;
      t[size_t(3 * k + 1)] = p.y;
      t[size_t(3 * k + 2)] = p.z;
    }
    out.push_back(t);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MeshChunks, BigGroundIsCutIntoPiecesThatKeepEveryTriangle) {
  // 120 x 150 cells make 36000 triangles, about 17 times the 2048 asked for.
  MeshData ground = makePlane({240, 300}, 120, 150);
  for (glm::vec3& p : ground.positions) p.y = 0.01f * p.x + 0.02f * p.z;
  const std::vector<MeshChunk> pieces = splitMesh(ground, 2048);
  ASSERT_GT(pieces.size(), 8u);
  std::vector<Triangle> all;
  for (const MeshChunk& c : pieces) {
    const size_t tris = c.near.indices.size() / 3;
    EXPECT_GT(tris, 0u);
    EXPECT_LE(tris, 2u * 2048u) << "about the asked size";
    EXPECT_EQ(c.near.normals.size(), c.near.positions.size());
    EXPECT_EQ(c.near.uvs.size(), c.near.positions.size());
    for (const glm::vec3& p : c.near.positions) {
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, c.near.boundsMin)));
      EXPECT_TRUE(glm::all(glm::lessThanEqual(p, c.near.boundsMax)));
    }
    EXPECT_LT(c.near.boundsMax.x - c.near.boundsMin.x, 120.f) << "a piece covers part of the ground";
    const std::vector<Triangle> mine = triangles(c.near);
    all.insert(all.end(), mine.begin(), mine.end());
  }
  // Each piece's list is sorted only within itself, so the joined list needs sorting again. The
  // comparison is exact: a lost, doubled or slightly moved triangle fails it.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, triangles(ground));
}

TEST(MeshChunks, SmallMeshStaysWhole) {
  const MeshData box = makeBox(glm::vec3(1));
  const std::vector<MeshChunk> pieces = splitMesh(box, 2048);
  // A box has 12 triangles, far below 2048, so its vertices and indices must come back in their
  // original order.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].near.positions, box.positions);
  EXPECT_EQ(pieces[0].near.indices, box.indices);
}

}  // namespace
}  // namespace tr
