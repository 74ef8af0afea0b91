// A camera rendering into an off-screen target: its after-render moment reads
// the pixels back through the render bridge, they survive a PNG round trip,
// and releasing the target sends the camera back to the screen.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace tr::test {

// Captures its camera's target after the render, as a screenshot component
// would, then hands the camera back to the screen.
class TargetCaptureProbe : public Component {
 public:
  TR_COMPONENT(TargetCaptureProbe)
  static void reflect(TypeBuilder<TargetCaptureProbe>&) {}
  void onPostRender() override {
    ++postRenders;
    auto* cam = gameObject().getComponent<Camera>();
    if (!cam || !cam->targetTexture) return;
    const RenderTarget& t = *cam->targetTexture;
    captured = Texture(t.width, t.height);
    readOk = t.readPixels(captured, 0, 0, t.width, t.height);
    std::vector<uint8_t> png;
    pngOk = captured.encodePng(png) && decoded.loadImage(png);
    cam->targetTexture.reset();
  }
  int postRenders = 0;
  bool readOk = false, pngOk = false;
  Texture captured, decoded;
};
TR_REGISTER(TargetCaptureProbe)

namespace {

using nlohmann::json;

class TargetCaptureTest : public RenderFixture {};

TEST_P(TargetCaptureTest, TargetPixelsReadBackUprightAndRoundTripThroughPng) {
  json cam = cameraAt({0, 0, -4});
  cam["components"].push_back({{"type", "TargetCaptureProbe"}});
  json box = boxAt("Box", {0, 0, 0}, "#33cc33");
  box["components"][0]["materials"][0]["unlit"] = true;
  load(json::array({cam, box}));
  auto* camera = UiSystem::findPath("Cam")->getComponent<Camera>();
  auto* probe = UiSystem::findPath("Cam")->getComponent<TargetCaptureProbe>();
  camera->targetTexture = std::make_shared<RenderTarget>(64, 48, 24);
  t.frames(1);

  ASSERT_TRUE(probe->readOk);
  ASSERT_EQ(probe->captured.width, 64);
  ASSERT_EQ(probe->captured.height, 48);
  const Color top = probe->captured.pixel(32, 0), centre = probe->captured.pixel(32, 24);
  EXPECT_TRUE(near(glm::ivec4(top * 255.0f + 0.5f), kSkyTop)) << "row 0 is the top of the view";
  EXPECT_TRUE(near(glm::ivec4(centre * 255.0f + 0.5f), {0.2f, 0.8f, 0.2f}));
  ASSERT_TRUE(probe->pngOk);
  EXPECT_EQ(probe->decoded.width, 64);
  EXPECT_EQ(probe->decoded.rgba, probe->captured.rgba);
  EXPECT_TRUE(near(px(kW / 2, kH / 2), {0, 0, 0})) << "the screen got nothing from that camera";

  t.frames(1);
  EXPECT_EQ(probe->postRenders, 2) << "screen cameras get the moment too";
  EXPECT_TRUE(near(px(kW / 2, kH / 2), {0.2f, 0.8f, 0.2f})) << "back on the screen";
  EXPECT_EQ(renderer->resources().targetCount(), 0u) << "the released target is gone";
}

TEST_P(TargetCaptureTest, SubRectanglesCountFromTheBottomLeft) {
  json box = boxAt("Box", {0, -2.5f, 0}, "#ff0000", {20, 4, 1});
  box["components"][0]["materials"][0]["unlit"] = true;
  load(json::array({cameraAt({0, 0, -4}), box}));
  auto* camera = UiSystem::findPath("Cam")->getComponent<Camera>();
  auto target = std::make_shared<RenderTarget>(32, 32, 24);
  camera->targetTexture = target;
  t.frames(1);
  // The box fills the lower part of the view: the bottom rows are red.
  Texture bottom, top;
  ASSERT_TRUE(target->readPixels(bottom, 0, 0, 32, 4));
  ASSERT_TRUE(target->readPixels(top, 0, 28, 32, 4));
  EXPECT_EQ(bottom.height, 4);
  EXPECT_TRUE(near(glm::ivec4(bottom.pixel(16, 2) * 255.0f + 0.5f), {1, 0, 0}));
  EXPECT_TRUE(near(glm::ivec4(top.pixel(16, 0) * 255.0f + 0.5f), kSkyTop)) << "row 0 is the highest";
  EXPECT_FALSE(target->readPixels(top, 20, 20, 32, 32)) << "outside the target";
}

TEST_P(TargetCaptureTest, UnrenderedTargetsCannotBeRead) {
  load(json::array());
  RenderTarget never(8, 8, 0);
  Texture into;
  EXPECT_FALSE(never.readPixels(into, 0, 0, 8, 8));
}

TEST(RenderBridgeLife, TheRendererIsTheBridgeOnlyWhileItLives) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    TestEngine t;
    RenderWindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    std::string why;
    auto system = RenderSystem::open(o, &why);
    if (!system) {
      GTEST_SKIP() << "no GL context available: " << why;
    }
    EXPECT_EQ(RenderBridge::current(), system.get());
    t.engine->addSystem(std::move(system));
  }
  EXPECT_EQ(RenderBridge::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Contexts, TargetCaptureTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
