// The one-frame capture of ScreenShootCapture: its steps against a stand-in
// renderer, and the real picture through the window renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app.h"
#include "level/ScreenShootCapture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_bridge.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Stands in for the renderer's read-back: every target reads as a pattern
// that tells its corners apart.
class PatternBridge : public RenderBridge {
 public:
  bool fail = false;
  int reads = 0;
  bool readTarget(const RenderTarget& t, Texture& into, int x, int y, int w, int h) override {
    ++reads;
    lastSize = {t.width, t.height};
    lastDepth = t.depthBits;
    if (fail) return false;
    into = Texture(w, h);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) into.setPixel(i, j, patternAt(i, j, w, h));
    return true;
  }
  bool screenshot(const std::string&) override { return false; }
  static Color patternAt(int i, int j, int w, int h) {
    return Color(i < w / 2 ? 1.f : 0.f, j < h / 2 ? 1.f : 0.f, 0.2f, 1.f);
  }
  glm::ivec2 lastSize{0};
  int lastDepth = 0;
};

json captureScene() {
  return {{"objects",
           {{{"name", "Shot"},
             {"components",
              {{{"type", "Camera"}}, {{"type", "ScreenShootCapture"}, {"targetImg", "@Canvas/Picture#RawImage"}}}}},
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children", {{{"name", "Picture"}, {"components", {{{"type", "RectTransform"}}, {{"type", "RawImage"}}}}}}}}}}};
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = RenderBridge::current();
    RenderBridge::setCurrent(&bridge);
    t.writeScene("S", captureScene());
    t.setScenes({"S"});
  }
  void TearDown() override { RenderBridge::setCurrent(previous_); }
  void load() {
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    capture = t.world().find("Shot")->getComponent<ScreenShootCapture>();
    camera = t.world().find("Shot")->getComponent<Camera>();
    image = t.world().find("Picture")->getComponent<RawImage>();
  }
  // What the renderer does after it drew the camera.
  void rendered() { capture->onPostRender(); }

  PatternBridge bridge;
  TestEngine t;
  ScreenShootCapture* capture = nullptr;
  Camera* camera = nullptr;
  RawImage* image = nullptr;

 private:
  RenderBridge* previous_ = nullptr;
};

TEST_F(CaptureTest, FindsItsCameraWhenCreated) {
  load();
  EXPECT_EQ(capture->myCamera.get(), camera);
  EXPECT_EQ(camera->targetTexture, nullptr) << "nothing asked before it first runs";
}

TEST_F(CaptureTest, FirstRunAsksForOneThousandSquareWithDepth) {
  load();
  t.frames(1);
  ASSERT_NE(camera->targetTexture, nullptr);
  EXPECT_EQ(camera->targetTexture->width, 1000);
  EXPECT_EQ(camera->targetTexture->height, 1000);
  EXPECT_EQ(camera->targetTexture->depthBits, 24);
  EXPECT_TRUE(capture->capturePending());
}

TEST_F(CaptureTest, AfterTheRenderThePictureShowsAndTheCameraGoesBackToTheScreen) {
  load();
  t.frames(1);
  rendered();
  EXPECT_EQ(bridge.lastSize, glm::ivec2(1000, 1000));
  ASSERT_NE(image->texture, nullptr);
  const Texture& pic = *image->texture;
  ASSERT_EQ(pic.width, 1000);
  ASSERT_EQ(pic.height, 1000);
  for (auto [x, y] : {std::pair{0, 0}, {999, 0}, {0, 999}, {999, 999}, {500, 500}, {499, 499}}) {
    const Color want = PatternBridge::patternAt(x, y, 1000, 1000);
    const Color got = pic.pixel(x, y);
    EXPECT_NEAR(glm::distance(got, want), 0, 1.f / 255) << x << "," << y;
  }
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_FALSE(capture->capturePending());
}

TEST_F(CaptureTest, EachRequestCapturesExactlyOneFrame) {
  load();
  t.frames(1);
  rendered();
  auto first = image->texture;
  rendered();
  EXPECT_EQ(bridge.reads, 1);
  EXPECT_EQ(image->texture, first);

  capture->TakeScreenShot(64, 32);
  EXPECT_EQ(camera->targetTexture->width, 64);
  rendered();
  ASSERT_NE(image->texture, first) << "a new texture, not the old one changed";
  EXPECT_EQ(image->texture->width, 64);
  EXPECT_EQ(image->texture->height, 32);
  EXPECT_EQ(first->width, 1000);
}

TEST_F(CaptureTest, ARenderWithoutARequestTakesNothing) {
  load();
  rendered();
  EXPECT_EQ(bridge.reads, 0);
  EXPECT_EQ(image->texture, nullptr);
}

TEST_F(CaptureTest, FailedReadIsLoggedAndTheCameraStillGoesBack) {
  load();
  t.frames(1);
  bridge.fail = true;
  LogCapture log;
  rendered();
  EXPECT_TRUE(log.contains("could not read", LogLevel::Error));
  EXPECT_EQ(image->texture, nullptr);
  EXPECT_EQ(camera->targetTexture, nullptr);
}

TEST_F(CaptureTest, WithoutARendererTheCaptureStaysPending) {
  RenderBridge::setCurrent(nullptr);
  load();
  t.frames(5);  // headless: no camera renders, so no after-render moment
  EXPECT_TRUE(capture->capturePending());
  EXPECT_EQ(image->texture, nullptr);
}

TEST_F(CaptureTest, WithoutACameraItLogsAndAsksForNothing) {
  json doc = captureScene();
  doc["objects"][0]["components"].erase(0);
  t.writeScene("S", doc);
  LogCapture log;
  load();
  t.frames(1);
  EXPECT_TRUE(log.contains("needs a Camera", LogLevel::Error));
  EXPECT_FALSE(capture->capturePending());
}

TEST_F(CaptureTest, NonPositiveSizeIsRefused) {
  load();
  t.frames(1);
  rendered();
  LogCapture log;
  capture->TakeScreenShot(0, 100);
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_FALSE(capture->capturePending());
  EXPECT_TRUE(log.contains("0 x 100", LogLevel::Error));
}

// The real renderer over SDL's off-screen driver. Until a window renderer
// is installed by installRenderer, this skips.
TEST(CaptureRenderTest, FirstRenderedFrameShowsTheCamerasViewInTheImage) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TestEngine t;
  CliOptions options;
  options.headless = false;
  std::string why;
  if (!installRenderer(*t.engine, options, &why) || !RenderBridge::current())
    GTEST_SKIP() << "no window renderer installed: " << why;

  json doc = captureScene();
  // A red, unlit wall filling the view 4 m ahead of the capture camera.
  doc["objects"].push_back({{"name", "Wall"},
                            {"position", {0, 0, 4}},
                            {"components",
                             {{{"type", "MeshRenderer"},
                               {"mesh", {{"shape", "box"}, {"size", {40, 40, 0.5}}}},
                               {"materials", {{{"name", "wall"}, {"color", "#e01010"}, {"unlit", true}}}}}}}});
  t.writeScene("S", doc);
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto* image = t.world().find("Picture")->getComponent<RawImage>();
  auto* camera = t.world().find("Shot")->getComponent<Camera>();
  t.frames(1);
  ASSERT_NE(image->texture, nullptr) << "shown after the first rendered frame";
  EXPECT_EQ(image->texture->width, 1000);
  EXPECT_EQ(image->texture->height, 1000);
  for (auto [x, y] : {std::pair{500, 500}, {100, 100}, {900, 900}}) {
    const Color c = image->texture->pixel(x, y);
    EXPECT_GT(c.r, 0.75f) << x << "," << y;
    EXPECT_LT(c.g, 0.2f) << x << "," << y;
    EXPECT_LT(c.b, 0.2f) << x << "," << y;
  }
  EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
}

}  // namespace
}  // namespace tr::test
