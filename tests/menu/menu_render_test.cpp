// The menu scenes on real pixels (off-screen GL driver, a hidden 320x180
// window, so a canvas pixel is a quarter of a screen pixel): the loading
// bar fills, the garage car shows and takes its paint, and the level grid
// tells open levels from locked ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "menu/MenuHandler.h"
#include "platform/prefs/pref_store.h"
#include "platform/window/render_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/offscreen_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

class MenuRender : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  void SetUp() override {
    ASSERT_TRUE(t.engine->scenes().loadBuildList(nullptr));
    t.engine->prefs().setInt("Privacy", 1);  // consent answered: the menu opens on its panels
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why);
    if (!system) GTEST_SKIP() << "no GL context available: " << why;
    renderer = system.get();
    t.engine->addSystem(std::move(system));
  }
  void open(const std::string& scene) {
    ASSERT_TRUE(t.engine->scenes().loadNow(t.engine->scenes().buildIndexOf(scene)));
    t.frames(2);
  }
  // Pixel of the last frame at a canvas point (y up).
  glm::ivec3 at(float cx, float cy) const {
    int x = int(cx / 4), y = int((720 - cy) / 4);
    const auto& f = renderer->lastFrame();
    size_t i = (size_t(y) * kW + size_t(x)) * 4;
    return {f[i], f[i + 1], f[i + 2]};
  }
  // Screen pixels inside a canvas rectangle that pass a test.
  int count(float x, float y, float w, float h, const std::function<bool(glm::ivec3)>& test) const {
    int n = 0;
    for (float cy = y; cy < y + h; cy += 4)
      for (float cx = x; cx < x + w; cx += 4) n += test(at(cx, cy));
    return n;
  }
  static bool near(glm::ivec3 p, glm::ivec3 want, int tolerance = 8) {
    glm::ivec3 d = glm::abs(p - want);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
  }
  TestEngine t{TR_ASSET_DIR};
  RenderSystem* renderer = nullptr;
};

TEST_F(MenuRender, LoadingBarFillsFromTheLeftOverThreeSeconds) {
  ASSERT_NO_FATAL_FAILURE(open("Startup"));
  t.frames(73);  // 1.5 s
  const glm::ivec3 fill{0xf2, 0xb5, 0x30}, track{0x2a, 0x33, 0x50};
  EXPECT_TRUE(near(at(320, 504), fill)) << "the left of the bar is filled";
  EXPECT_TRUE(near(at(620, 504), fill)) << "up to just short of the middle";
  EXPECT_TRUE(near(at(700, 504), track)) << "past the middle it is still empty";
  EXPECT_TRUE(near(at(960, 504), track));
  t.frames(70);  // 2.9 s
  EXPECT_TRUE(near(at(960, 504), fill)) << "nearly full just before the home screen opens";
}

TEST_F(MenuRender, GarageCarShowsAndTakesThePaintOfASwatch) {
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  ASSERT_EQ(UiSystem::pressPath("Canvas/HomePanel/Side/Play"), "");
  t.frames(1);
  auto red = [](glm::ivec3 p) { return p.r > 140 && p.g < 90 && p.b < 90; };
  auto blue = [](glm::ivec3 p) { return p.b > 140 && p.r < 110 && p.g < 150 && p.b > p.g + 40; };
  const float x = 400, y = 320, w = 600, h = 220;  // around the turntable, above the paint strip
  int redBefore = count(x, y, w, h, red);
  EXPECT_GT(redBefore, 200) << "the red first car stands on the turntable";
  EXPECT_LT(count(x, y, w, h, blue), 20);
  ASSERT_EQ(UiSystem::pressPath("Canvas/GaragePanel/Paint/Blue"), "");
  t.frames(1);
  EXPECT_GT(count(x, y, w, h, blue), 100) << "the body took the swatch's colour";
  EXPECT_LT(count(x, y, w, h, red), redBefore) << "and lost its red";
}

TEST_F(MenuRender, LevelGridShowsOpenLevelsLabelledAndLockedOnesDimmed) {
  t.engine->prefs().setInt("LevelPassed0", 0);
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  MenuHandler::Instance->SelectMode(0);
  t.frames(2);
  // Level 1 (open) spans canvas x 88..184, level 2 (locked) 200..296; both y 478..574.
  glm::ivec3 open = at(96, 566), locked = at(208, 566);
  EXPECT_TRUE(near(open, {0x3c, 0x5a, 0x9a}, 10)) << open.r << "," << open.g << "," << open.b;
  EXPECT_LT(locked.r + locked.g + locked.b, open.r + open.g + open.b - 120) << "a locked level is dimmed";
  auto white = [](glm::ivec3 p) { return p.r + p.g + p.b > 600; };
  EXPECT_GT(count(88, 478, 96, 96, white), 3) << "level 1 shows its number";
  EXPECT_EQ(count(200, 478, 96, 96, white), 0) << "level 2 shows no label";
}


TEST_F(MenuRender, LockedTilesShowTheirNumberAndAPadlockPassedOnesATick) {
  t.engine->prefs().setInt("LevelPassed0", 2);
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  MenuHandler::Instance->SelectMode(0);
  t.frames(2);
  // Row one: levels 1..10 at canvas x 88 + 112 (n - 1), y 478..574.
  auto tile = [](int n) { return 88.f + 112.f * float(n - 1); };
  auto lockGrey = [](glm::ivec3 p) { return near(p, {0x8a, 0x93, 0xa8}, 14); };
  auto tick = [](glm::ivec3 p) { return near(p, {0x34, 0xa8, 0x53}, 14); };
  for (int n : {4, 7}) {
    SCOPED_TRACE(n);
    EXPECT_GT(count(tile(n) + 24, 478 + 20, 48, 36, lockGrey), 6) << "the padlock";
    EXPECT_GT(count(tile(n) + 24, 478 + 56, 48, 30, lockGrey), 2) << "the number above it";
    EXPECT_EQ(count(tile(n), 478, 96, 96, tick), 0);
  }
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    EXPECT_GT(count(tile(n) + 60, 478 + 60, 36, 36, tick), 2) << "a passed level's tick";
    EXPECT_EQ(count(tile(n), 478, 96, 96, lockGrey), 0);
  }
  EXPECT_EQ(count(tile(3), 478, 96, 96, tick), 0) << "the open, not yet passed level";
  EXPECT_EQ(count(tile(3), 478, 96, 96, lockGrey), 0);
}

TEST_F(MenuRender, PassedTilesShowTheStarsTheirBestFinishEarned) {
  t.engine->prefs().setInt("LevelPassed0", 3);
  t.engine->prefs().setInt("Stars0_1", 3);
  t.engine->prefs().setInt("Stars0_2", 1);
  t.engine->prefs().setInt("Stars1_3", 3);  // another mode's stars stay with their mode
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  MenuHandler::Instance->SelectMode(0);
  t.frames(2);
  auto tile = [](int n) { return 88.f + 112.f * float(n - 1); };
  auto gold = [](glm::ivec3 p) { return p.r > 150 && p.g > 110 && p.r > p.b + 70; };
  auto foot = [&](int n) { return count(tile(n), 478, 96, 34, gold); };
  int three = foot(1), one = foot(2);
  EXPECT_GT(one, 0) << "one star and two empty ones";
  EXPECT_GT(three, one + 2) << "three filled stars: " << three << " vs " << one;
  EXPECT_EQ(foot(3), 0) << "passed, but no finish recorded stars";
  EXPECT_EQ(foot(4), 0) << "the open level not yet passed";
  EXPECT_EQ(foot(5), 0) << "a locked level";
}

TEST_F(MenuRender, TheLoadingScreensRoadStaysOutOfItsProgressText) {
  ASSERT_NO_FATAL_FAILURE(open("Startup"));
  t.frames(10);
  // The words and the bar stand on the dark shade across the top (between
  // the subtitle and the percentage here), clear of the bottom strip a
  // banner takes.
  glm::ivec3 p = at(640, 562);
  EXPECT_LT(p.r + p.g + p.b, 150) << p.r << "," << p.g << "," << p.b;
  // The road shows under them, from the horizon down.
  auto roadGrey = [](glm::ivec3 q) { return q.r > 70 && q.r < 120 && std::abs(q.r - q.b) < 20; };
  EXPECT_GT(count(300, 200, 680, 90, roadGrey), 20);
  EXPECT_GT(count(400, 120, 480, 60, roadGrey), 20);
}

TEST_F(MenuRender, TutorialCardsAreSolidWithTheirCloseControlOnTheCard) {
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  ASSERT_EQ(UiSystem::pressPath("Canvas/HomePanel/Side/Tutorial"), "");
  t.frames(2);
  // The card spans canvas x 230..1050, y 140..580: its colour, whole, beside the text.
  for (glm::vec2 q : {glm::vec2(244, 300), glm::vec2(1036, 300), glm::vec2(244, 160)})
    EXPECT_TRUE(near(at(q.x, q.y), {0x24, 0x30, 0x4f}, 3)) << q.x << "," << q.y;
  GameObject* close = UiSystem::findPath("Canvas/TutorialOverlay/Close");
  ASSERT_NE(close, nullptr);
  UiRect r = close->getComponent<RectTransform>()->rect();
  EXPECT_GE(r.x, 1050 - 120);
  EXPECT_LE(r.x + r.w, 1050 + 20);
  EXPECT_GE(r.y, 580 - 120);
  EXPECT_LE(r.y + r.h, 580 + 20);
  EXPECT_TRUE(near(at(r.x + r.w / 2, r.y + 8), {0xd9, 0x45, 0x3a}, 60)) << "the red close control is drawn there";
}

TEST_F(MenuRender, EverySkyCardShowsAPictureOfItsSkyNotThreeStripes) {
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  MenuHandler::Instance->SelectMode(0);
  t.frames(1);
  ASSERT_EQ(UiSystem::pressPath("Canvas/LevelPanel/View/Content/Level1"), "");
  t.frames(2);
  ASSERT_TRUE(UiSystem::findPath("Canvas/SkyPanel")->activeInHierarchy());
  const char* skies[] = {"City", "Mountains", "Desert", "Meadows", "Night"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(skies[i]);
    // The picture: 192 x 170 canvas units under the card's top edge.
    float left = 640 - 480 + 240 * i - 96, bottom = 318;
    std::set<int> colours;
    for (float cy = bottom + 2; cy < bottom + 168; cy += 4)
      for (float cx = left + 2; cx < left + 190; cx += 4) {
        glm::ivec3 p = at(cx, cy);
        int key = (p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16;
        colours.insert(key);
      }
    EXPECT_GE(colours.size(), 8u) << "a picture, not a few flat bands";
  }
}

}  // namespace
}  // namespace tr::test
