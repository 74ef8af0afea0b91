// Scene rendering checked on real pixels: sky gradient, lit and fogged
// faceted meshes, textures, blending, particles, viewports and mesh updates.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx_fixture.h"
#include "platform/gfx/mesh_builders.h"

namespace tr::test {
namespace {

// Draws small scenes on the device and compares single pixels and frame counters with values
// worked out by hand. Every test takes a scene from basicScene, changes it, calls renderScene and
// only then reads pixels or stats. boxItem hands out items that share one mesh, made on first use,
// which the instancing test depends on. The expected numbers assume a camera at z = 4 looking
// toward -z with a 60 degree view, and light that adds 0.6 to an ambient 0.2 on faces turned to
// it.
class SceneRenderBase : public GfxFixtureOn {
 protected:
  DrawItem boxItem(glm::vec4 color, glm::vec3 at = glm::vec3(0.0f), float size = 1.5f) {
    if (!box_) box_ = device_->createMesh(makeBox(glm::vec3(1.0f)));
    DrawItem item;
    item.mesh = box_;
    // The scale applies before the translation, so `at` stays in world units and `size` is the
    // box's side: size 1.5 at the origin puts the front face at z = 0.75.
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size));
    item.color = color;
    return item;
  }
  MeshHandle box_ = 0;
};
using SceneRenderTest = EachContext<SceneRenderBase>;

const glm::vec3 kRed(1.0f, 0.2f, 0.2f);

struct TargetCase {
  const char* name;
  bool offscreen;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class LitBoxUnderSky : public EachContextAndCase<SceneRenderBase, TargetCase> {};

TEST_P(LitBoxUnderSky, SkyAboveAndLitBoxInTheMiddle) {
  TargetHandle target = 0;
  if (param().offscreen) {
    target = device_->createTarget(kSize, kSize, true);
    // Handle 0 is the screen, so a failed creation would otherwise let the off-screen case pass on
    // the wrong surface.
    ASSERT_NE(target, 0u);
  }
  SceneDraw scene = basicScene();
  scene.items.push_back(boxItem(glm::vec4(kRed, 1.0f)));
  device_->renderScene(scene, target, glm::ivec4(0));
  const auto pixels = read(target);

  for (int x : {0, kSize / 2, kSize - 1}) {
    EXPECT_TRUE(colorNear(at(pixels, x, 0), scene.skyTop)) << "top row, x=" << x;
    EXPECT_TRUE(colorNear(at(pixels, x, 1), scene.skyTop)) << "second row, x=" << x;
  }
  EXPECT_TRUE(colorNear(at(pixels, 0, kSize / 2), scene.skyHorizon, 6)) << "horizon at the left edge";
  EXPECT_TRUE(colorNear(at(pixels, 0, kSize - 1), scene.skyBottom)) << "below the horizon";
  // Fully lit face: colour * (ambient + light).
  EXPECT_TRUE(colorNear(at(pixels, kSize / 2, kSize / 2), kRed * 0.8f));
  EXPECT_EQ(device_->stats().itemsDrawn, 1u);
}

INSTANTIATE_TEST_SUITE_P(Targets, LitBoxUnderSky,
                         ::testing::Combine(glFlavors(), ::testing::Values(TargetCase{"Screen", false}, TargetCase{"OffscreenTarget", true})),
                         [](const auto& info) { return caseOnContextName(info); });

TEST_P(SceneRenderTest, FacesAwayFromTheLightGetOnlyAmbient) {
  SceneDraw scene = basicScene();
  scene.lightDir = glm::vec3(0.0f, 0.0f, 1.0f);  // light from behind the box
  scene.items.push_back(boxItem(glm::vec4(kRed, 1.0f)));
  device_->renderScene(scene, 0, glm::ivec4(0));
  // The diffuse part stops at zero for a face turned away, leaving (0.2, 0.04, 0.04); a negative
  // share would have made it black.
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), kRed * 0.2f));
}

TEST_P(SceneRenderTest, UnlitItemsShowTheirPlainColour) {
  SceneDraw scene = basicScene();
  DrawItem item = boxItem(glm::vec4(0.3f, 0.6f, 0.9f, 1.0f));
  item.unlit = true;
  scene.items.push_back(item);
  device_->renderScene(scene, 0, glm::ivec4(0));
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), glm::vec3(0.3f, 0.6f, 0.9f)));
}

// Linear mode is steered by start and end, exponential mode by density. The None case carries
// values that would give full fog in either mode, so it shows that they are ignored.
struct FogCase {
  const char* name;
  FogMode mode;
  float start, end, density;
  float expectedFog;  // 0 = surface colour, 1 = fog colour
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class FogTest : public EachContextAndCase<SceneRenderBase, FogCase> {};

TEST_P(FogTest, BlendsTowardFogColourWithDistance) {
  const FogCase& c = param();
  SceneDraw scene = basicScene();
  scene.fogMode = c.mode;
  scene.fogStart = c.start;
  scene.fogEnd = c.end;
  scene.fogDensity = c.density;
  scene.fogColor = glm::vec3(0.5f, 0.9f, 0.5f);
  DrawItem item = boxItem(glm::vec4(kRed, 1.0f));
  item.unlit = true;
  scene.items.push_back(item);
  device_->renderScene(scene, 0, glm::ivec4(0));
  // The box's front face is 3.25 units from the camera.
  const glm::vec3 expected = glm::mix(kRed, scene.fogColor, c.expectedFog);
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), expected, 4));
}

// At 3.25 units the linear cases give 0 before the start at 10, (3.25 - 2.25) / (4.25 - 2.25) =
// 0.5 halfway, and 1 past the end at 1, so the share is clamped to 0..1. Exponential fog is
// checked at its extremes: density 0 leaves the surface as it is, density 10 practically nothing
// of it.
INSTANTIATE_TEST_SUITE_P(
    Modes, FogTest,
    ::testing::Combine(glFlavors(), ::testing::Values(FogCase{"None", FogMode::None, 0.0f, 1.0f, 10.0f, 0.0f},
                      FogCase{"LinearBeforeStart", FogMode::Linear, 10.0f, 20.0f, 0.0f, 0.0f},
                      FogCase{"LinearHalfway", FogMode::Linear, 2.25f, 4.25f, 0.0f, 0.5f},
                      FogCase{"LinearPastEnd", FogMode::Linear, 0.0f, 1.0f, 0.0f, 1.0f},
                      FogCase{"ExponentialThin", FogMode::Exponential, 0.0f, 0.0f, 0.0f, 0.0f},
                      FogCase{"ExponentialDense", FogMode::Exponential, 0.0f, 0.0f, 10.0f, 1.0f})),
    [](const auto& info) { return caseOnContextName(info); });

TEST_P(SceneRenderTest, TextureMapsUprightOntoABoxFace) {
  // 2x2: red, green on the top row; blue, white below.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureHandle texture = device_->createTexture(2, 2, rgba, false);
  ASSERT_NE(texture, 0u);
  SceneDraw scene = basicScene();
  DrawItem item = boxItem(glm::vec4(1.0f), glm::vec3(0.0f), 2.0f);
  item.texture = texture;
  item.unlit = true;
  scene.items.push_back(item);
  device_->renderScene(scene, 0, glm::ivec4(0));
  const auto pixels = read();
  const int q = kSize / 2;
  // The 2-unit face is 3 units away and reaches 1 / (3 * tan 30°) = 58% of the way from the centre
  // to the edge, so 20 pixels off the centre lands inside one texel in each quarter.
  const int off = 20;
  EXPECT_TRUE(colorNear(at(pixels, q - off, q - off), glm::vec3(1, 0, 0))) << "top left";
  EXPECT_TRUE(colorNear(at(pixels, q + off, q - off), glm::vec3(0, 1, 0))) << "top right";
  EXPECT_TRUE(colorNear(at(pixels, q - off, q + off), glm::vec3(0, 0, 1))) << "bottom left";
  EXPECT_TRUE(colorNear(at(pixels, q + off, q + off), glm::vec3(1, 1, 1))) << "bottom right";
}

TEST_P(SceneRenderTest, SeeThroughItemsBlendOverOpaqueOnesWhateverTheOrder) {
  SceneDraw scene = basicScene();
  const glm::vec3 blue(0.1f, 0.2f, 1.0f);
  DrawItem front = boxItem(glm::vec4(kRed, 0.5f), glm::vec3(0.0f, 0.0f, 1.5f), 0.5f);
  DrawItem back = boxItem(glm::vec4(blue, 1.0f), glm::vec3(0.0f), 1.5f);
  front.unlit = back.unlit = true;
  scene.items = {front, back};  // see-through first: the renderer reorders
  device_->renderScene(scene, 0, glm::ivec4(0));
  // One blend of red over blue gives (0.55, 0.2, 0.6). Blending the near box's far side as well
  // would give 75% red, so its hidden faces must not show.
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), glm::mix(blue, kRed, 0.5f), 4));
}

TEST_P(SceneRenderTest, ParticlesFaceTheCamera) {
  SceneDraw scene = basicScene();
  scene.particles.push_back(ParticleDraw{glm::vec3(0.0f), 1.0f, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)});
  device_->renderScene(scene, 0, glm::ivec4(0));
  const auto pixels = read();
  EXPECT_TRUE(colorNear(at(pixels, kSize / 2, kSize / 2), glm::vec3(0, 1, 0)));
  // A 1-unit square at 4 units with a 60 degree view spans ~55 pixels.
  EXPECT_TRUE(colorNear(at(pixels, kSize / 2 + 20, kSize / 2 - 20), glm::vec3(0, 1, 0)));
  // Half the square's width is about 27.7 pixels, so 40 to the side is outside. The corner check
  // above, 20 across and 20 up, is 28.3 pixels from the centre and would miss a disc of the same
  // width.
  EXPECT_FALSE(colorNear(at(pixels, kSize / 2 + 40, kSize / 2), glm::vec3(0, 1, 0)));
  EXPECT_EQ(device_->stats().particles, 1u);
}

TEST_P(SceneRenderTest, ViewportLimitsClearAndDrawing) {
  // The black fill gives the right half a known colour, which must survive the scene's own clear
  // and sky.
  device_->clear(0, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  SceneDraw scene = basicScene(0.5f);
  scene.items.push_back(boxItem(glm::vec4(kRed, 1.0f)));
  device_->renderScene(scene, 0, glm::ivec4(0, 0, kSize / 2, kSize));  // left half
  const auto pixels = read();
  EXPECT_TRUE(colorNear(at(pixels, kSize / 4, kSize / 2), kRed * 0.8f)) << "box centred in the left half";
  EXPECT_TRUE(colorNear(at(pixels, kSize / 4, 0), scene.skyTop));
  EXPECT_TRUE(colorNear(at(pixels, 3 * kSize / 4, kSize / 2), glm::vec3(0.0f))) << "right half untouched";
}

TEST_P(SceneRenderTest, NoSkyLeavesTheClearColour) {
  SceneDraw scene = basicScene();
  scene.drawSky = false;
  scene.clearColor = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
  device_->renderScene(scene, 0, glm::ivec4(0));
  EXPECT_TRUE(colorNear(at(read(), 5, 5), glm::vec3(0.2f, 0.4f, 0.6f)));
}

TEST_P(SceneRenderTest, UpdateMeshChangesWhatIsDrawnAndWhereItIsCulled) {
  MeshData data = makeBox(glm::vec3(1.5f));
  for (glm::vec3& p : data.positions) p.x += 50.0f;  // far out of view
  // The positions were edited in place, so the bounds in `data` are brought up to date by hand.
  // This step is left out before the update below, where they still lie about 50 units away.
  recomputeBounds(data);
  const MeshHandle mesh = device_->createMesh(data);
  ASSERT_NE(mesh, 0u);
  SceneDraw scene = basicScene();
  DrawItem item;
  item.mesh = mesh;
  item.color = glm::vec4(kRed, 1.0f);
  scene.items.push_back(item);

  device_->renderScene(scene, 0, glm::ivec4(0));
  EXPECT_EQ(device_->stats().itemsCulled, 1u);
  EXPECT_FALSE(colorNear(at(read(), kSize / 2, kSize / 2), kRed * 0.8f));

  // Back to the centre with stale bounds: the device must not cull by them.
  for (glm::vec3& p : data.positions) p.x -= 50.0f;
  ASSERT_TRUE(device_->updateMesh(mesh, data));
  device_->beginFrame(kSize, kSize);
  device_->renderScene(scene, 0, glm::ivec4(0));
  EXPECT_EQ(device_->stats().itemsCulled, 0u);
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), kRed * 0.8f));
  glm::vec3 lo, hi;
  ASSERT_TRUE(device_->meshBounds(mesh, &lo, &hi));
  // The bounds come from the new positions, 1.5 / 2 on each side, not from the ones passed in
  // `data`.
  EXPECT_NEAR(lo.x, -0.75f, 1e-5f);
  EXPECT_NEAR(hi.x, 0.75f, 1e-5f);
}

TEST_P(SceneRenderTest, RepeatedMeshesGoOutAsOneInstancedDraw) {
  SceneDraw scene = basicScene();
  const glm::vec3 colors[5] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
  for (int i = 0; i < 5; ++i) {
    scene.items.push_back(boxItem(glm::vec4(colors[i], 1.0f), glm::vec3(i - 2, 0, -3), 0.5f));
  }
  scene.items.push_back(boxItem(glm::vec4(kRed, 1.0f), glm::vec3(0, 0, 10), 0.5f));  // behind the camera
  device_->renderScene(scene, 0, glm::ivec4(0));
  const FrameStats& stats = device_->stats();
  // The item behind the camera counts as submitted and culled but adds no triangles. The sky adds
  // a draw call but no triangles either, as 60 is the five boxes alone.
  EXPECT_EQ(stats.itemsSubmitted, 6u);
  EXPECT_EQ(stats.itemsDrawn, 5u);
  EXPECT_EQ(stats.itemsCulled, 1u);
  EXPECT_EQ(stats.drawCalls, 2u);  // the boxes and the sky
  EXPECT_EQ(stats.triangles, 5u * 12u);
  // Each instance keeps its own transform and colour: at 7 units a 60 degree
  // view shows 1 unit as ~32 pixels.
  const auto pixels = read();
  for (int i = 0; i < 5; ++i) {
    // This projects the box centres at 7 units, though the visible faces are at 6.75. For the
    // outer boxes that is a shift of about 2 pixels, well inside a face about 16 pixels wide.
    const int x = kSize / 2 + static_cast<int>(std::lround((i - 2) * kSize / (2 * 7 * std::tan(glm::radians(30.0f)))));
    EXPECT_TRUE(colorNear(at(pixels, x, kSize / 2), colors[i] * 0.8f)) << "box " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, SceneRenderTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
