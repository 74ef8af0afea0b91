// Whole engine frames through the window renderer: cameras, light, sky,
// materials and particles from scene files, checked on the pixels shown.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Renders scenes built from JSON objects and compares single pixels of the last frame with colours
// worked out by hand. Each test loads its objects, steps at least one frame and then samples spots
// where a known surface must appear, mostly the centre. Expected values use a simple model,
// material colour times ambient plus direct light, with unlit materials where shading would get in
// the way. The suites repeat on each GL context.
const glm::vec3 kRed(0.8f, 0.2f, 0.2f);  // #cc3333
// Added to the ambient 0.25 this gives 0.75, below 1, so nothing clamps. The red channel of kRed
// is 0.8 * 0.75 = 0.6 when lit, byte 153, and 0.8 * 0.25 = 0.2 in shadow, byte 51, far beyond the
// tolerance of 3.
constexpr float kLight = 0.5f;
// A face the light hits head on, and one it misses.
glm::vec3 lit(glm::vec3 c) { return c * (kAmbient + kLight); }
glm::vec3 shaded(glm::vec3 c) { return c * kAmbient; }

class SceneFrameTest : public RenderFixture {};

TEST_P(SceneFrameTest, SkyOnTopAndTheBoxOutsideInTheCentre) {
  load(json::array({cameraAt({0, 0, -4}), lightAlongZ(kLight), boxAt("Box", {0, 0, 0}, "#cc3333")}));
  t.frames(1);
  ASSERT_EQ(renderer->lastFrameSize(), glm::ivec2(kW, kH));
  EXPECT_TRUE(near(px(kW / 2, 0), kSkyTop));
  EXPECT_TRUE(near(px(kW / 2, kH / 2), lit(kRed))) << "the face toward the camera, lit: culling keeps the outside";
  EXPECT_EQ(renderer->lastStats().itemsDrawn, 1u);
}

// A box looks the same when mirrored, but its triangles wind the other way. Without a matching
// change of culling the near face would vanish from the centre pixel.
TEST_P(SceneFrameTest, MirroredObjectStillShowsItsOutside) {
  load(json::array({cameraAt({0, 0, -4}), lightAlongZ(kLight), boxAt("Box", {0, 0, 0}, "#cc3333", {-1, 1, 1})}));
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), lit(kRed)));
}

struct ViewCase {
  const char* name;
  glm::vec3 cameraRotation;  // Euler degrees
  glm::vec3 boxAt;           // where the camera at the origin should see the box
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

// Combines every view with every context; param() returns the view half of the pair.
class CameraForward : public EachContextAndCase<RenderFixtureOn, ViewCase> {};

TEST_P(CameraForward, CameraLooksAlongItsPlusZ) {
  const ViewCase& c = param();
  // Unlit, so the face colour does not depend on which face is seen.
  json box = boxAt("Box", c.boxAt, "#cc3333");
  // Must be set before load, which writes the JSON to the scene file. The indices rely on boxAt
  // giving one component with one material.
  box["components"][0]["materials"][0]["unlit"] = true;
  load(json::array({cameraAt({0, 0, 0}, c.cameraRotation), box}));
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), kRed));
}

// Each box lies 4 units along the turned +z axis: a yaw of 90 points it at +x, and a pitch of +90
// points it down at -y.
INSTANTIATE_TEST_SUITE_P(Views, CameraForward,
                         ::testing::Combine(glFlavors(), ::testing::Values(ViewCase{"Ahead", {0, 0, 0}, {0, 0, 4}},
                                           ViewCase{"YawRight", {0, 90, 0}, {4, 0, 0}},
                                           ViewCase{"Behind", {0, 180, 0}, {0, 0, -4}},
                                           ViewCase{"PitchDown", {90, 0, 0}, {0, -4, 0}})),
                         [](const auto& info) { return caseOnContextName(info); });

TEST_P(SceneFrameTest, PlusXIsOnTheRightOfTheScreen) {
  // The near faces are 5.5 units from the camera, where one unit covers about 28 pixels. They span
  // x 1 to 2, roughly 28 to 57 pixels from the centre, so the samples at 45 fall well inside.
  json right = boxAt("Right", {1.5f, 0, 0}, "#cc3333"), left = boxAt("Left", {-1.5f, 0, 0}, "#3333cc");
  load(json::array({cameraAt({0, 0, -6}), lightAlongZ(kLight), right, left}));
  t.frames(1);
  // Each box sits about a sixth of the width from the centre.
  EXPECT_TRUE(near(px(kW / 2 + 45, kH / 2), lit(kRed)));
  EXPECT_TRUE(near(px(kW / 2 - 45, kH / 2), lit({0.2f, 0.2f, 0.8f})));
}

TEST_P(SceneFrameTest, FacesAwayFromTheLightGetOnlyAmbient) {
  // The light shines toward the camera: the visible face is in shadow.
  json sun = lightAlongZ(kLight);
  // The half turn sends the light along -z, so it strikes the far side of the box.
  sun["rotation"] = {0, 180, 0};
  load(json::array({cameraAt({0, 0, -4}), sun, boxAt("Box", {0, 0, 0}, "#cc3333")}));
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), shaded(kRed)));
}

TEST_P(SceneFrameTest, CamerasDrawInDepthOrderInsideTheirViewports) {
  // This camera faces away from the box and covers just the right half of the window, so its green
  // background is all it shows.
  json overlay = cameraAt({0, 0, -4}, {0, 180, 0},
                          {{"depth", 1}, {"clearToSky", false}, {"backgroundColor", {0, 1, 0, 1}},
                           {"viewportRect", {0.5, 0, 0.5, 1}}});
  overlay["name"] = "Overlay";
  overlay["tag"] = "Untagged";
  // Listed first, drawn last.
  load(json::array({overlay, cameraAt({0, 0, -4}), lightAlongZ(kLight), boxAt("Box", {0, 0, 0}, "#cc3333")}));
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 4, 0), kSkyTop)) << "left half: the main camera";
  EXPECT_TRUE(near(px(kW * 3 / 4, kH / 2), {0, 1, 0})) << "right half: the overlay's background";
  // The box reaches about 22 pixels to each side of the centre, and 3 pixels left of it is still
  // outside the overlay's viewport, which starts at 160.
  EXPECT_TRUE(near(px(kW / 2 - 3, kH / 2), lit(kRed))) << "the box's left half stays";

  UiSystem::findPath("Overlay")->getComponent<Camera>()->setEnabled(false);
  t.frames(1);
  EXPECT_TRUE(near(px(kW * 3 / 4, 0), kSkyTop)) << "a disabled camera draws nothing";
}

struct MaterialCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> materials;  // name, colour
  glm::vec3 shown;
};
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class RendererColour : public EachContextAndCase<RenderFixtureOn, MaterialCase> {};

// Materials are unlit, so the pixel is exactly the colour of the material that was chosen.
TEST_P(RendererColour, FirstMaterialUnlessOneIsTheBodyColour) {
  json mats = json::array();
  for (auto& [n, c] : param().materials) mats.push_back({{"name", n}, {"color", c}, {"unlit", true}});
  json box = boxAt("Car", {0, 0, 0}, "#000000");
  box["components"][0]["materials"] = mats;
  load(json::array({cameraAt({0, 0, -4}), box}));
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), param().shown));
}

// BodyColourWins lists bodycolor second to show that the name beats the order; FirstOfSeveral has
// no such name and falls back to the first entry.
INSTANTIATE_TEST_SUITE_P(
    Materials, RendererColour,
    ::testing::Combine(glFlavors(), ::testing::Values(MaterialCase{"Single", {{"paint", "#ff0000"}}, {1, 0, 0}},
                      MaterialCase{"FirstOfSeveral", {{"trim", "#0000ff"}, {"glass", "#00ff00"}}, {0, 0, 1}},
                      MaterialCase{"BodyColourWins", {{"trim", "#0000ff"}, {"bodycolor", "#ff0000"}}, {1, 0, 0}})),
    [](const auto& info) { return caseOnContextName(info); });

TEST_P(SceneFrameTest, RepaintingARendererShowsNextFrame) {
  load(json::array({cameraAt({0, 0, -4}), boxAt("Box", {0, 0, 0}, "#cc3333")}));
  t.frames(1);
  auto* r = UiSystem::findPath("Box")->getComponent<MeshRenderer>();
  // The scene has no light, so green would show at only a quarter strength unless the material is
  // also made unlit.
  r->material()->color = Color(0, 1, 0, 1);
  r->material()->unlit = true;
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), {0, 1, 0}));
}

TEST_P(SceneFrameTest, EditedMeshIsUploadedAgainAndDeadMeshesAreReleased) {
  load(json::array({cameraAt({0, 0, -4}), lightAlongZ(kLight)}));
  GameObject* o = t.engine->createObject("Runtime");
  auto* r = o->addComponent<MeshRenderer>();
  r->mesh = Mesh::box(Vec3(1));
  r->material()->color = Color(kRed, 1);
  t.frames(1);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), lit(kRed)));
  // Taken while the runtime mesh is uploaded, as the baseline for the release check at the end.
  const size_t meshes = renderer->resources().meshCount();

  for (auto& v : r->mesh->vertices) v.x += 10;  // moves it out of view
  // Bounds do not follow direct vertex edits, so they are recomputed before changed() announces
  // the new content. After the next frame gpuVersion matching version shows that the upload caught
  // up.
  r->mesh->recalculateBounds();
  r->mesh->changed();
  t.frames(1);
  EXPECT_FALSE(near(px(kW / 2, kH / 2), lit(kRed))) << "the edit shows";
  EXPECT_EQ(r->mesh->gpuVersion, r->mesh->version);

  // The renderer component holds the mesh and the test keeps no copy of the pointer, so destroying
  // the object can free it. Neither o nor r may be used after this.
  t.world().destroy(o->ref());
  t.frames(2);
  EXPECT_EQ(renderer->resources().meshCount(), meshes - 1) << "the mesh died with its object";
}

TEST_P(SceneFrameTest, LiveParticlesAreDrawn) {
  json fireworks = {{"name", "Fireworks"},
                    {"position", {0, 0, 0}},
                    {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", true}, {"rate", 200}}}}};
  load(json::array({cameraAt({0, 1, -6}), fireworks}));
  // A rate of 200 per second leaves time for several particles to appear within five frames.
  t.frames(5);
  EXPECT_GT(renderer->lastStats().particles, 0u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, SceneFrameTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
