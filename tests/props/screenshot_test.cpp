// The one-frame capture of ScreenShootCapture: its steps against a stand-in
// renderer, and the real picture through the window renderer.
#include <gtest/gtest.h>

#include "level/ScreenShootCapture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_bridge.h"
#include "platform/render/texture.h"
#include "platform/render/gpu_resources.h"
#include "platform/ui/graphic.h"
#include "render/render_fixture.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Stands in for the renderer's read-back: every target reads as a pattern
// that tells its corners apart.
class PatternBridge : public RenderBridge {
 public:
  // Set by a test between the request and the render to make the read-back fail.
  bool fail = false;
  // Counts attempts, failed ones included, since it goes up before `fail` is looked at.
  int reads = 0;
  bool readTarget(const RenderTarget& t, Texture& into, int x, int y, int w, int h) override {
    ++reads;
    lastSize = {t.width, t.height};
    lastDepth = t.depthBits;
    if (fail) return false;
    // The caller's texture is replaced only on success; on failure it is left as it came in.
    into = Texture(w, h);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) into.setPixel(i, j, patternAt(i, j, w, h));
    return true;
  }
  bool screenshot(const std::string&) override { return false; }
  // Red marks the left half and green the rows with j below h / 2. In a 1000 x 1000 picture, (0,
  // 0) and (499, 499) have both, (999, 0) green only, (0, 999) red only and (500, 500) neither, so
  // a flipped or shifted copy shows up. It is static so that tests can work out the expected
  // colour themselves.
  static Color patternAt(int i, int j, int w, int h) {
    return Color(i < w / 2 ? 1.f : 0.f, j < h / 2 ? 1.f : 0.f, 0.2f, 1.f);
  }
  glm::ivec2 lastSize{0};
  int lastDepth = 0;
};

// The order matters to the tests: "Shot" is object 0 and its Camera is component 0, which one test
// erases by index. The text after '#' in the reference picks the component on the object at that
// path.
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
    // The current bridge is a global pointer and `bridge` dies with the fixture, so the previous
    // one is kept and put back in TearDown. Otherwise later tests would be left with a dangling
    // pointer.
    previous_ = RenderBridge::current();
    RenderBridge::setCurrent(&bridge);
    t.writeScene("S", captureScene());
    t.setScenes({"S"});
  }
  void TearDown() override { RenderBridge::setCurrent(previous_); }
  // Kept out of SetUp so that a test can first change the scene or the bridge. The pointers are
  // valid until the scene is unloaded; `camera` is null when the scene's "Shot" has no Camera.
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
  // The first frame makes the request. Without a window renderer nothing draws the camera, so the
  // target stays in place to be inspected until a test calls rendered().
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
  // The four corners, plus the two pixels that touch diagonally at the centre, where the pattern
  // changes from both colours to neither. The tolerance is one step of an 8-bit channel.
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
  // This copy of the pointer keeps the first picture alive. Its size can still be read at the end,
  // and a new texture can't turn up at the same address and pass for the old one.
  auto first = image->texture;
  // A second render with no new request must not read again, so the count stays at 1.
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
  // Rendered before any frame has run, so the component has not yet made its first request.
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
  // The camera has to be released on failure too, or it would go on drawing into the texture
  // instead of to the screen.
  EXPECT_EQ(camera->targetTexture, nullptr);
}

TEST_F(CaptureTest, WithoutARendererTheCaptureStaysPending) {
  // Cleared before the load; TearDown still restores the bridge that was current before the test.
  RenderBridge::setCurrent(nullptr);
  load();
  t.frames(5);  // headless: no camera renders, so no after-render moment
  EXPECT_TRUE(capture->capturePending());
  EXPECT_EQ(image->texture, nullptr);
}

TEST_F(CaptureTest, WithoutACameraItLogsAndAsksForNothing) {
  json doc = captureScene();
  // Removes the Camera and leaves ScreenShootCapture alone on its object. The scene is written
  // again before load(), which reads it from the file.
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
  // The request of the first run is finished first. Otherwise its target and pending state would
  // still be there and hide whether the refused call set any.
  t.frames(1);
  rendered();
  LogCapture log;
  capture->TakeScreenShot(0, 100);
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_FALSE(capture->capturePending());
  EXPECT_TRUE(log.contains("0 x 100", LogLevel::Error));
}

// The real renderer over SDL's off-screen driver (skips without a GL context).
class CaptureRenderTest : public RenderFixture {};

TEST_P(CaptureRenderTest, FirstRenderedFrameShowsTheCamerasViewInTheImage) {
  json doc = captureScene();
  // Unlit boxes 4 m ahead of the capture camera: red on the left half of the
  // view, green on the right (objects look along +z, so +x is to the right).
  auto wall = [](const char* name, float x, const char* hex) {
    return json{{"name", name},
                {"position", {x, 0, 4}},
                {"components",
                 {{{"type", "MeshRenderer"},
                   {"mesh", {{"shape", "box"}, {"size", {20, 20, 0.5}}}},
                   {"materials", {{{"name", name}, {"color", hex}, {"unlit", true}}}}}}}};
  };
  doc["objects"].push_back(wall("Left", -10, "#e01010"));
  doc["objects"].push_back(wall("Right", 10, "#10c010"));
  load(doc["objects"]);
  auto* image = t.world().find("Picture")->getComponent<RawImage>();
  auto* camera = t.world().find("Shot")->getComponent<Camera>();
  auto* capture = t.world().find("Shot")->getComponent<ScreenShootCapture>();
  // With a real renderer one frame is enough: the component asks during the update, the camera is
  // then drawn into the target, and the read-back follows in the same frame.
  t.frames(1);
  ASSERT_NE(image->texture, nullptr) << "shown after the first rendered frame";
  const Texture& pic = *image->texture;
  EXPECT_EQ(pic.width, 1000);
  EXPECT_EQ(pic.height, 1000);
  for (auto [x, y] : {std::pair{250, 500}, {100, 100}, {100, 900}}) {
    // Multiplying by 255 and adding 0.5 rounds the channels to the nearest whole 8-bit value, the
    // form that near() takes.
    EXPECT_TRUE(near(glm::ivec4(pic.pixel(x, y) * 255.f + 0.5f), {0.878f, 0.063f, 0.063f})) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{750, 500}, {900, 100}, {900, 900}}) {
    EXPECT_TRUE(near(glm::ivec4(pic.pixel(x, y) * 255.f + 0.5f), {0.063f, 0.753f, 0.063f})) << x << "," << y;
  }
  EXPECT_EQ(camera->targetTexture, nullptr) << "the temporary target is released";
  EXPECT_FALSE(capture->capturePending());
  EXPECT_EQ(renderer->resources().targetCount(), 0u);

  t.frames(1);
  EXPECT_TRUE(near(px(kW / 4, kH / 2), {0.878f, 0.063f, 0.063f})) << "the camera draws to the screen again";
  // Compares addresses: the second frame must leave the first picture in place.
  EXPECT_EQ(image->texture.get(), &pic) << "one capture per request";
}

INSTANTIATE_TEST_SUITE_P(Contexts, CaptureRenderTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
