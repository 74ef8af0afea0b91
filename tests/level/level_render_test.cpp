// The level scene on real pixels (off-screen GL driver, a hidden 640x360
// window, so a canvas pixel is half a screen pixel): the complete panel
// keeps its picture beside the title and buttons, and the on-screen
// controls of the stored control scheme are the ones drawn.
#include <gtest/gtest.h>
#include "state/game_session.h"

#include <cstdlib>
#include <functional>

#include "level/GameManager.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/window/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/gl_flavors.h"
#include "support/offscreen_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

class LevelRenderOn : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;
  virtual GlFlavor flavor() const { return GlFlavor::Desktop; }
  void SetUp() override {
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
    ASSERT_TRUE(t.engine->scenes().loadBuildList(nullptr));
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why, flavor());
    if (!system && flavor() == GlFlavor::Es) GTEST_SKIP() << "no OpenGL ES 3.0 context available: " << why;
    ASSERT_TRUE(system) << "no GL context available: " << why;
    renderer = system.get();
    t.engine->addSystem(std::move(system));
  }
  void TearDown() override {
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
  }
  void openLevel() {
    t.engine->prefs().setInt("Mode", 0);
    t.engine->prefs().setInt("Level", 1);
    ASSERT_TRUE(t.engine->scenes().loadNow(t.engine->scenes().buildIndexOf("Level")));
    t.frames(2);
  }
  // Pixel of the last frame at a canvas point (1280 x 720, y up).
  glm::ivec3 at(float cx, float cy) const {
    int x = int(cx / 2), y = int((720 - cy) / 2);
    const auto& f = renderer->lastFrame();
    size_t i = (size_t(y) * kW + size_t(x)) * 4;
    return {f[i], f[i + 1], f[i + 2]};
  }
  int count(float x, float y, float w, float h, const std::function<bool(glm::ivec3)>& test) const {
    int n = 0;
    for (float cy = y; cy < y + h; cy += 2)
      for (float cx = x; cx < x + w; cx += 2) n += test(at(cx, cy));
    return n;
  }
  static UiRect rectOf(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<RectTransform>()->rect() : UiRect{};
  }
  static glm::ivec3 rgb(const Color& c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }
  static bool near(glm::ivec3 p, glm::ivec3 want, int tolerance = 10) {
    glm::ivec3 d = glm::abs(p - want);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
  }
  TestEngine t{TR_ASSET_DIR};
  RenderSystem* renderer = nullptr;
};
using LevelRender = EachContext<LevelRenderOn>;

TEST_P(LevelRender, TheCompletePanelShowsItsPictureBesideATitleAndButtonsLeftClear) {
  ASSERT_NO_FATAL_FAILURE(openLevel());
  GameManager::Instance->LevelComplete();
  t.frames(110);  // the panel opens 2 s after the finish
  ASSERT_TRUE(UiSystem::findPath("Canvas/LevelCompletePanel")->activeInHierarchy());
  const std::string card = "Canvas/LevelCompletePanel/Card/";
  // Each button's own colour shows near its top-left corner (clear of its label).
  for (const char* name : {"Next", "Restart", "Double", "Home"}) {
    GameObject* b = UiSystem::findPath(card + name);
    ASSERT_NE(b, nullptr) << name;
    UiRect r = rectOf(card + name);
    // A reward button is drawn dimmed (see-through) while no video is ready:
    // then its tinted colour shows blended over the card.
    Color c = b->getComponent<Image>()->color;
    if (const Button* button = b->getComponent<Button>()) c *= button->normalColor;
    const Color under = UiSystem::findPath("Canvas/LevelCompletePanel/Card")->getComponent<Image>()->color;
    glm::ivec3 want = rgb(Color(c.r * c.a + under.r * (1 - c.a), c.g * c.a + under.g * (1 - c.a),
                                c.b * c.a + under.b * (1 - c.a), 1));
    EXPECT_TRUE(near(at(r.x + 22, r.y + r.h - 14), want)) << name << " is covered";
    EXPECT_TRUE(near(at(r.x + r.w - 22, r.y + 14), want)) << name << " is covered";
  }
  // The title reads white on the card, with nothing of the picture in it.
  GameObject* title = UiSystem::findPath(card + "Title");
  ASSERT_NE(title, nullptr);
  UiRect tr = rectOf(card + "Title");
  auto white = [](glm::ivec3 p) { return p.r > 225 && p.g > 225 && p.b > 225; };
  EXPECT_GT(count(tr.x, tr.y, tr.w, tr.h, white), 150) << "the title's letters";
  // The picture sits beside the card and shows the finish (sky, road), not the panel.
  UiRect pr = rectOf("Canvas/LevelCompletePanel/FinishPicture");
  UiRect cr = rectOf("Canvas/LevelCompletePanel/Card");
  EXPECT_LE(pr.x + pr.w, cr.x) << "the picture ends left of the card";
  glm::ivec3 cardColour = rgb(UiSystem::findPath("Canvas/LevelCompletePanel/Card")->getComponent<Image>()->color);
  EXPECT_GT(count(pr.x, pr.y, pr.w, pr.h, [&](glm::ivec3 p) { return !near(p, cardColour, 30); }), 4000);
  // The reward that was paid.
  Text* reward = UiSystem::findPath(card + "Reward")->getComponent<Text>();
  EXPECT_EQ(reward->text, "REWARD  +" + std::to_string(t.engine->prefs().getInt("ThisReward")));
}

TEST_P(LevelRender, TheStoredControlSchemeIsTheOneDrawn) {
  auto white = [](glm::ivec3 p) { return p.r > 245 && p.g > 245 && p.b > 245; };
  struct Frame {
    glm::ivec3 hub;
    int leftArrow, tiltWords;  // white label pixels
  };
  Frame frames[3];
  for (int scheme = 0; scheme < 3; ++scheme) {
    t.engine->prefs().setInt("ControlSelected", scheme);
    ASSERT_NO_FATAL_FAILURE(openLevel());
    UiRect left = rectOf("Canvas/HUD/DriveControls/ButtonControls/Left");
    UiRect tilt = rectOf("Canvas/HUD/DriveControls/TiltControls/TiltHint");
    Vec2 lc = left.center(), tc = tilt.center();
    frames[scheme] = {at(155, 155), count(lc.x - 20, lc.y - 14, 40, 34, white),
                      count(tc.x - 40, tc.y - 10, 80, 20, white)};
  }
  const glm::ivec3 hub{0x21, 0x21, 0x21};
  EXPECT_TRUE(near(frames[0].hub, hub, 6)) << "the wheel's hub";
  EXPECT_FALSE(near(frames[1].hub, hub, 6)) << "no wheel with the buttons";
  EXPECT_FALSE(near(frames[2].hub, hub, 6)) << "no wheel with tilt";
  EXPECT_GT(frames[1].leftArrow, 8) << "the left arrow button's label";
  EXPECT_LT(frames[0].leftArrow, 3);
  EXPECT_LT(frames[2].leftArrow, 3);
  EXPECT_GT(frames[2].tiltWords, 12) << "the tilt hint's words";
  EXPECT_LT(frames[0].tiltWords, 3);
  EXPECT_LT(frames[1].tiltWords, 3);
}

TEST_P(LevelRender, TheMirrorShowsTheRearCamerasPictureWithItsCloseControlOnScreen) {
  ASSERT_NO_FATAL_FAILURE(openLevel());
  ASSERT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
  ASSERT_EQ(UiSystem::pressPath("Canvas/HUD/MoreMenu/RearView"), "");
  t.frames(3);
  UiRect frame = rectOf("Canvas/HUD/RearViewFrame");
  ASSERT_GT(frame.w, 100);
  // Inside the border: the road and the sky behind the car, not a black box.
  auto dark = [](glm::ivec3 p) { return p.r + p.g + p.b < 90; };
  int inside = count(frame.x + 20, frame.y + 24, frame.w - 40, frame.h - 44, [](glm::ivec3) { return true; });
  int black = count(frame.x + 20, frame.y + 24, frame.w - 40, frame.h - 44, dark);
  EXPECT_LT(black, inside / 4) << black << " of " << inside << " pixels are black";
  auto sky = [](glm::ivec3 p) { return p.b > 150 && p.b >= p.r; };
  auto road = [](glm::ivec3 p) { return std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 20 && p.r > 50 && p.r < 140; };
  EXPECT_GT(count(frame.x + 20, frame.y + 24, frame.w - 40, frame.h - 44, sky) +
                count(frame.x + 20, frame.y + 24, frame.w - 40, frame.h - 44, road),
            inside / 3);
  // The close control lies whole inside the screen and keeps its red.
  UiRect close = rectOf("Canvas/HUD/RearViewFrame/Close");
  EXPECT_GE(close.x, 0);
  EXPECT_GE(close.y, 0);
  EXPECT_LE(close.x + close.w, 1280);
  EXPECT_LE(close.y + close.h, 720);
  EXPECT_TRUE(near(at(close.x + close.w / 2, close.y + 6), {0xc6, 0x28, 0x28}, 16));
  ASSERT_EQ(UiSystem::pressPath("Canvas/HUD/RearViewFrame/Close"), "");
}

INSTANTIATE_TEST_SUITE_P(Contexts, LevelRender, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
