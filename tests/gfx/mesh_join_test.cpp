// A big ground flat along its rows is joined into long quads that draw the
// same pixels; grids that are not flat, and meshes that are not grids, are
// left as they are, and a joined grid never has a corner in the middle of
// another quad's edge.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx_fixture.h"
#include "platform/gfx/mesh_builders.h"
#include "platform/gfx/mesh_join.h"

namespace tr::test {
namespace {

// The game's generated ground: heights vary across x only.
MeshData ridgedGround() {
  MeshData g = makePlane({240, 300}, 120, 150);
  for (glm::vec3& p : g.positions) p.y = 3.0f * std::sin(p.x * 0.13f) + 0.02f * p.x;
  recomputeFlatNormals(g);
  recomputeBounds(g);
  return g;
}

double area(const MeshData& m) {
  double sum = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    sum += 0.5 * double(glm::length(glm::cross(b - a, c - a)));
  }
  return sum;
}

// True when some vertex lies strictly inside an edge of a triangle it is
// not a corner of: a T-junction, where the rasteriser may leave a crack.
bool hasTJunction(const MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const glm::vec3 a = m.positions[m.indices[i + size_t(e)]], b = m.positions[m.indices[i + size_t((e + 1) % 3)]];
      for (const glm::vec3& p : m.positions) {
        if (p == a || p == b) continue;
        const glm::vec3 ab = b - a, ap = p - a;
        const float t = glm::dot(ap, ab) / glm::dot(ab, ab);
        if (t > 1e-4f && t < 1 - 1e-4f && glm::length(ap - t * ab) < 1e-4f) return true;
      }
    }
  return false;
}

TEST(MeshJoin, GroundFlatAlongItsRowsBecomesOneQuadPerColumn) {
  const MeshData ground = ridgedGround();
  MeshData joined;
  ASSERT_TRUE(joinFlatCells(ground, joined));
  EXPECT_EQ(joined.indices.size() / 3, 2u * 120u);
  EXPECT_NEAR(area(joined), area(ground), area(ground) * 1e-5) << "the same surface";
  EXPECT_EQ(joined.boundsMin, ground.boundsMin);
  EXPECT_EQ(joined.boundsMax, ground.boundsMax);
  for (size_t i = 0; i + 2 < joined.indices.size(); i += 3) {
    const glm::vec3 a = joined.positions[joined.indices[i]], b = joined.positions[joined.indices[i + 1]],
                    c = joined.positions[joined.indices[i + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "still facing up";
  }
}

TEST(MeshJoin, OneBumpCutsEveryColumnAtItsRowsAndLeavesNoTJunction) {
  MeshData ground = makePlane({20, 20}, 10, 10);
  for (glm::vec3& p : ground.positions)
    if (std::abs(p.x - 4) < 0.01f && std::abs(p.z - 0) < 0.01f) p.y = 0.5f;  // one raised grid point
  recomputeFlatNormals(ground);
  MeshData joined;
  ASSERT_TRUE(joinFlatCells(ground, joined));
  EXPECT_LT(joined.indices.size(), ground.indices.size() * 3 / 4);
  EXPECT_NEAR(area(joined), area(ground), area(ground) * 1e-5);
  EXPECT_FALSE(hasTJunction(joined));
  EXPECT_FALSE(hasTJunction(ground)) << "the check itself";
}

TEST(MeshJoin, WhatCannotJoinIsLeftAlone) {
  MeshData bumpy = makePlane({20, 20}, 10, 10);  // varies along both axes
  for (glm::vec3& p : bumpy.positions) p.y = std::sin(p.x) * std::cos(p.z * 0.7f);
  recomputeFlatNormals(bumpy);
  MeshData smooth = makePlane({20, 20}, 10, 10);  // one normal per vertex differs across a cell
  for (size_t i = 0; i < smooth.normals.size(); ++i)
    smooth.normals[i] = glm::normalize(glm::vec3(0.01f * smooth.positions[i].x, 1, 0));
  const struct {
    const char* what;
    MeshData mesh;
  } cases[] = {{"a box", makeBox(glm::vec3(1))}, {"a sphere", makeSphere(1, 16, 12)},
               {"bumpy both ways", bumpy}, {"smooth normals", smooth}};
  for (const auto& c : cases) {
    MeshData out;
    out.indices = {7};
    EXPECT_FALSE(joinFlatCells(c.mesh, out)) << c.what;
    EXPECT_EQ(out.indices, std::vector<uint32_t>{7}) << c.what << ": untouched";
  }
}

// The joined ground draws what the cells drew, under light and fog, seen
// low along its ridges and from above.
class JoinedGroundBase : public GfxFixtureOn {};
using JoinedGroundTest = EachContext<JoinedGroundBase>;

TEST_P(JoinedGroundTest, DrawsTheSamePixelsAsItsCells) {
  const MeshData ground = ridgedGround();
  MeshData joined;
  ASSERT_TRUE(joinFlatCells(ground, joined));
  const MeshHandle cells = device_->createMesh(ground), quads = device_->createMesh(joined);
  ASSERT_NE(cells, 0u);
  ASSERT_NE(quads, 0u);
  for (const glm::vec3 eye : {glm::vec3(3, 6, 140), glm::vec3(-30, 60, 20)}) {
    SceneDraw scene = basicScene();
    scene.cameraPos = eye;
    scene.view = glm::lookAt(eye, glm::vec3(0, 0, eye.z - 60), glm::vec3(0, 1, 0));
    scene.proj = glm::perspective(glm::radians(65.0f), 1.0f, 0.1f, 800.0f);
    scene.lightDir = glm::vec3(-0.3f, -1.0f, -0.4f);
    scene.fogMode = FogMode::Linear;
    scene.fogStart = 20;
    scene.fogEnd = 250;
    DrawItem item;
    item.color = glm::vec4(0.35f, 0.75f, 0.3f, 1);
    item.mesh = cells;
    scene.items = {item};
    device_->renderScene(scene, 0, glm::ivec4(0));
    const std::vector<uint8_t> before = read();
    scene.items[0].mesh = quads;
    device_->renderScene(scene, 0, glm::ivec4(0));
    const std::vector<uint8_t> after = read();
    ASSERT_EQ(before.size(), after.size());
    int differing = 0, worst = 0, ground = 0;
    for (size_t i = 0; i < before.size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(before[i + k]) - int(after[i + k])));
      worst = std::max(worst, d);
      differing += d > 1;
      ground += before[i + 1] > before[i + 2] + 20;  // green ground, not the bluish sky
    }
    EXPECT_GT(ground, kSize * kSize / 4) << "the ground fills the view";
    // Rounding moves a few pixels where ridges meet by a step or two; a
    // wrong join would change whole columns of the ground.
    EXPECT_LE(worst, 8) << "seen from " << eye.x << "," << eye.y << "," << eye.z;
    EXPECT_LE(differing, kSize * kSize / 2000) << "at most a few edge pixels, seen from " << eye.x << "," << eye.y
                                              << "," << eye.z;
  }
}
INSTANTIATE_TEST_SUITE_P(Contexts, JoinedGroundTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
