// The noise-shaped ground on an engine that draws (off-screen GL driver):
// its mesh keeps normals and uvs, and the ridges are drawn lit by them.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

using TerrainRender = RenderFixture;

TEST_P(TerrainRender, TheShapedGroundKeepsNormalsAndUvsAndIsDrawnInShades) {
  // 19,200 vertices: a shape large enough to lose them where nothing draws.
  const json ground = {{"name", "Ground"},
                       {"position", {0, -1, 0}},
                       {"components",
                        {{{"type", "MeshRenderer"},
                          {"mesh", {{"shape", "plane"}, {"size", {40, 40}}, {"subdiv", {80, 40}}}},
                          {"materials", {{{"name", "grass"}, {"color", "#80c080"}}}}},
                         {{"type", "Generteterrain"}, {"heightscale", 5}, {"detailscale", 2.0}}}}};
  json sun = lightAlongZ(1.0f);
  sun["rotation"] = {60, 30, 0};  // down onto the ground, across its ridges
  ASSERT_NO_FATAL_FAILURE(load({ground, sun, cameraAt({0, 12, 0}, {90, 0, 0})}));
  t.frames(2);
  auto mesh = t.world().find("Ground")->getComponent<MeshRenderer>()->mesh;
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uvs.size(), mesh->vertices.size());
  bool tilted = false;
  for (const Vec3& n : mesh->normals) tilted = tilted || n.y < 0.99f;
  EXPECT_TRUE(tilted) << "normals follow the heights";
  std::set<int> shades;
  int drawn = 0;
  for (int y = 10; y < kH - 10; y += 4)
    for (int x = 10; x < kW - 10; x += 4) {
      const glm::ivec4 p = px(x, y);
      if (p.y > p.x + 20 && p.y > p.z + 20) {  // the green ground, not the sky
        ++drawn;
        shades.insert(brightness(p) / 12);
      }
    }
  EXPECT_GT(drawn, 1000) << "the ground fills the view";
  EXPECT_GE(shades.size(), 4u) << "slopes facing the sun and away from it are lit differently";
}

INSTANTIATE_TEST_SUITE_P(Contexts, TerrainRender, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
