// The menus driven by SDL touch events, as a phone sends them, read by the
// window's input pump (a hidden window on the off-screen driver): a finger
// dragged up the level grid scrolls it, and a tap on a level tile (a press
// that barely moves) picks that level.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input_system.h"
#include "platform/window/render_system.h"
#include "support/offscreen_renderer.h"

namespace tr::test {
namespace {

using namespace menu_paths;

class TouchMenu : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    std::string why;
    auto renderer = openOffscreenRenderer(320, 180, &why);
    ASSERT_TRUE(renderer) << why;
    engine->addSystem(std::move(renderer));  // first: its pump feeds Input
    engine->addSystem(std::make_unique<UiInputSystem>());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    prefs().setInt("LevelPassed0", 499);
    menu->SelectMode(0);
    frames(2);
  }
  // A canvas point (1280 x 720, y up) as SDL's 0..1 finger position.
  static Vec2 fingerAt(Vec2 canvas) { return {canvas.x / 1280.f, 1.f - canvas.y / 720.f}; }
  void finger(uint32_t type, Vec2 canvas) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 5;
    const Vec2 p = fingerAt(canvas);
    e.tfinger.x = p.x;
    e.tfinger.y = p.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  ScrollRect* grid() { return at(kLevels + "/View")->getComponent<ScrollRect>(); }
  Vec2 centreOf(const std::string& path) { return at(path)->getComponent<RectTransform>()->rect().center(); }
};

TEST_F(TouchMenu, AFingerDraggedUpTheGridScrollsIt) {
  ScrollRect* s = grid();
  ASSERT_NE(s, nullptr);
  const float before = s->offset.y;
  const Vec2 from = centreOf(kLevels + "/View");
  finger(SDL_FINGERDOWN, from);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    finger(SDL_FINGERMOTION, from + Vec2(0, 30.f * float(i)));
    frames(1);
  }
  finger(SDL_FINGERUP, from + Vec2(0, 300));
  frames(1);
  EXPECT_GT(s->offset.y, before + 200) << "the grid followed the finger up";
  EXPECT_EQ(prefs().getInt("Level"), 0) << "a drag picks no level";
}

TEST_F(TouchMenu, ATapOnALevelTilePicksIt) {
  const std::string tile = kLevels + "/View/Content/Level3";
  const Vec2 p = centreOf(tile);
  finger(SDL_FINGERDOWN, p);
  frames(1);
  finger(SDL_FINGERUP, p);
  frames(2);
  EXPECT_EQ(prefs().getInt("Level"), 3);
}

}  // namespace
}  // namespace tr::test
