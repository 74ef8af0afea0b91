// Meshes made of several boxes, as car bodies use them: one mesh whose
// blocks sit at their centres, and clear refusals of broken part lists.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Checks joined box meshes at two levels: built directly with Mesh::boxes, and described as JSON
// in a scene loaded by a test engine. The direct test compares counts, bounds and vertex ranges
// against a single box. The scene tests expect either a load that fails with a logged reason or a
// renderer holding the joined mesh.
TEST(MeshBoxes, BlocksSitAtTheirCentresInOneMesh) {
  auto one = Mesh::box({2, 1, 4});
  // The first block spans y 0 to 1. The second, 0.5 high and centred at 1.25, spans y 1 to 1.5 and
  // z -1.5 to 0.5, so it raises the joined bounds only at the top.
  auto m = Mesh::boxes({{{2, 1, 4}, {0, 0.5f, 0}}, {{1, 0.5f, 2}, {0, 1.25f, -0.5f}}});
  ASSERT_EQ(m->vertices.size(), 2 * one->vertices.size());
  ASSERT_EQ(m->indices.size(), 2 * one->indices.size());
  EXPECT_EQ(m->normals.size(), m->vertices.size());
  for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
  EXPECT_EQ(m->boundsMin, Vec3(-1, 0, -2));
  EXPECT_EQ(m->boundsMax, Vec3(1, 1.5f, 2));
  // The second block's vertices are the box's own, moved to its centre.
  const size_t n = one->vertices.size();
  // The limits start inverted, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  // Blocks keep their list order, which puts the second block's vertices in the range n to 2n - 1.
  for (size_t i = n; i < 2 * n; ++i) {
    lo = glm::min(lo, m->vertices[i]);
    hi = glm::max(hi, m->vertices[i]);
  }
  EXPECT_EQ(lo, Vec3(-0.5f, 1, -1.5f));
  EXPECT_EQ(hi, Vec3(0.5f, 1.5f, 0.5f));
}

struct BrokenBoxes {
  const char* name;
  json mesh;
  const char* message;
};
void PrintTo(const BrokenBoxes& c, std::ostream* os) { *os << c.name; }

class MeshBoxesFile : public ::testing::TestWithParam<BrokenBoxes> {};

TEST_P(MeshBoxesFile, ABrokenPartListRejectsTheSceneAndSaysWhy) {
  TestEngine t;
  json body = {{"name", "body"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", GetParam().mesh}}}}};
  t.writeScene("S", {{"objects", {body}}});
  t.setScenes({"S"});
  // Capture has to begin before the load, since that is when the error is logged.
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadNow(0));
  EXPECT_TRUE(log.contains(GetParam().message, LogLevel::Error)) << GetParam().message;
}

// Parts are numbered from 0 in the messages. In FlatBox, part 0 has no center and the error still
// names part 1, so leaving out the center is not what is refused; the zero height is. ShortSize
// fails because its size has two numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshBoxesFile,
    ::testing::Values(BrokenBoxes{"NoParts", {{"shape", "boxes"}}, "needs a non-empty \"parts\" list"},
                      BrokenBoxes{"EmptyParts", {{"shape", "boxes"}, {"parts", json::array()}},
                                  "needs a non-empty \"parts\" list"},
                      BrokenBoxes{"ShortSize",
                                  {{"shape", "boxes"}, {"parts", {{{"size", {1, 2}}}}}},
                                  "part 0 of a \"boxes\" mesh needs \"size\" and \"center\" as three numbers"},
                      BrokenBoxes{"FlatBox",
                                  {{"shape", "boxes"},
                                   {"parts", {{{"size", {1, 1, 1}}}, {{"size", {1, 0, 1}}, {"center", {0, 1, 0}}}}}},
                                  "part 1 of a \"boxes\" mesh has a size that is not positive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBoxesFile, FromASceneFile) {
  TestEngine t;
  json mesh = {{"shape", "boxes"},
               {"parts", {{{"size", {1.8, 0.5, 4}}, {"center", {0, 0.6, 0}}}, {{"size", {1.5, 0.5, 2}}, {"center", {0, 1.1, -0.3}}}}}};
  json body = {{"name", "body"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}}}}};
  t.writeScene("S", {{"objects", {body}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  GameObject* o = t.world().find("body");
  ASSERT_NE(o, nullptr);
  auto m = o->getComponent<MeshRenderer>()->mesh;
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vertices.size(), 2 * Mesh::box()->vertices.size());
  // The upper part tops out at 1.1 + 0.5 / 2 = 1.35. The sum is not exact in floating point, so
  // the comparison allows a few rounding steps.
  EXPECT_FLOAT_EQ(m->boundsMax.y, 1.35f);
}

}  // namespace
}  // namespace tr::test
