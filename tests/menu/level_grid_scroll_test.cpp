// The level grid of mode 0 scrolled from its top to its bottom by the
// player's own input (drag and wheel): at every position each level in view
// has exactly one button, at its cell, with its number, lock, tick and
// stars as stored; a tap starts the level under the finger; and the grid
// never holds more than a few rows of button objects.
#include <map>
#include <set>

#include "menu/LevelGrid.h"
#include "menu_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "state/run_records.h"

namespace tr::test {
namespace {

using namespace menu_paths;

constexpr int kPassed = 250;  // levels 1..251 open, 1..250 ticked
int starsOf(int n) { return n <= kPassed ? n % 4 : 0; }

class LevelGridScroll : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    Input::reset();
    ASSERT_NO_FATAL_FAILURE(openMenu());
    prefs().setInt("LevelPassed0", kPassed);
    for (int n = 1; n <= kPassed; ++n)
      if (starsOf(n)) prefs().setInt(records::starsKey(0, n), starsOf(n));
    menu->SelectMode(0);
    step();
    content = at(kLevels + "/View/Content");
    grid = content->getComponent<LevelGrid>();
    view = at(kLevels + "/View")->getComponent<ScrollRect>();
    ASSERT_TRUE(grid && view);
  }
  void TearDown() override {
    Input::reset();
    RealScenes::TearDown();
  }
  void step() {
    frames(1);
    Input::beginFrame();
  }
  static Vec2 window(Vec2 canvas) { return {canvas.x, 720 - canvas.y}; }
  Vec2 viewCentre() { return view->gameObject().getComponent<RectTransform>()->rect().center(); }

  // Checks every level whose cell meets the view; returns the open levels
  // fully in view.
  std::vector<int> checkInView() {
    const UiRect v = view->gameObject().getComponent<RectTransform>()->rect();
    const UiRect c = content->getComponent<RectTransform>()->rect();
    std::map<int, GameObject*> byLevel;
    for (size_t i = 0; i < content->childCount(); ++i) {
      GameObject* b = content->child(i);
      if (!b->activeInHierarchy()) continue;
      const int n = grid->levelOf(*b->getComponent<Button>());
      EXPECT_TRUE(byLevel.emplace(n, b).second) << "two buttons show level " << n;
    }
    std::vector<int> open;
    for (int n = 1; n <= 500; ++n) {
      const float col = float((n - 1) % 10), row = float((n - 1) / 10);
      const float x = c.x + 28 + col * 112, top = c.y + c.h - 16 - row * 112;
      if (top - 96 > v.y + v.h || top < v.y) continue;  // the cell is out of view
      auto it = byLevel.find(n);
      if (it == byLevel.end()) {
        ADD_FAILURE() << "level " << n << " is in view without a button (scrolled " << view->offset.y << ")";
        continue;
      }
      GameObject* b = it->second;
      const std::string num = std::to_string(n);
      const UiRect r = b->getComponent<RectTransform>()->rect();
      EXPECT_FLOAT_EQ(r.x, x) << n;
      EXPECT_FLOAT_EQ(r.y + r.h, top) << n;
      EXPECT_EQ(b->name(), "Level" + num);
      const bool isOpen = n <= kPassed + 1;
      EXPECT_EQ(b->getComponent<Button>()->interactable, isOpen) << n;
      GameObject* label = at(b->path() + "/Label");
      if (!label) continue;
      EXPECT_EQ(label->getComponent<Text>()->text, num);
      EXPECT_EQ(label->activeSelf(), isOpen) << n;
      EXPECT_EQ(textAt(b->path() + "/Locked/Number"), num);
      EXPECT_EQ(shown(b->path() + "/Locked"), !isOpen) << n;
      EXPECT_EQ(shown(b->path() + "/Passed"), n <= kPassed) << n;
      EXPECT_EQ(textAt(b->path() + "/Stars"), starsOf(n) ? records::starText(starsOf(n)) : "") << n;
      if (isOpen && r.y >= v.y && r.y + r.h <= v.y + v.h) open.push_back(n);
    }
    return open;
  }
  // Taps level n like a finger: down and up at its centre.
  void tap(int n) {
    const Vec2 p = window(at(level(n))->getComponent<RectTransform>()->rect().center());
    Input::setPointer(p, true);
    step();
    Input::setPointer(p, false);
    step();
  }

  GameObject* content = nullptr;
  LevelGrid* grid = nullptr;
  ScrollRect* view = nullptr;
};

TEST_F(LevelGridScroll, TopToBottomEveryLevelInViewShowsItselfAndATapStartsIt) {
  const size_t built = content->childCount();
  EXPECT_LE(built, 80u) << "the rows a view shows (up to 6) and one spare row each side";
  // Down by dragging first, then by the wheel, a notch at a time.
  const Vec2 from = window(viewCentre());
  Input::setPointer(from, true);
  step();
  for (int i = 1; i <= 10; ++i) {
    Input::setPointer(from - Vec2(0, 37.f * float(i)), true);
    step();
    checkInView();
  }
  Input::setPointer(from - Vec2(0, 370), false);
  step();
  EXPECT_FLOAT_EQ(view->offset.y, 370) << "a drag scrolls the grid by its length";
  EXPECT_EQ(prefs().getInt("Level"), 0) << "a drag is not a tap";
  std::set<int> tapped;
  float last = -1;
  for (int notch = 0; view->offset.y != last; ++notch) {
    last = view->offset.y;
    const std::vector<int> open = checkInView();
    EXPECT_EQ(content->childCount(), built) << "scrolling builds no more buttons";
    if (notch % 8 == 0 && !open.empty()) {
      const int n = open[open.size() / 2];
      tap(n);
      EXPECT_EQ(prefs().getInt("Level"), n) << "scrolled " << view->offset.y;
      EXPECT_TRUE(shown(kSkies));
      tapped.insert(n);
      menu->_DisableSkySelection();
      step();
    }
    Input::setPointer(window(viewCentre()), false);
    Input::addScroll(-1);
    step();
  }
  EXPECT_GE(tapped.size(), 3u);
  EXPECT_GT(*tapped.rbegin(), 200) << "levels far down were tapped";
  EXPECT_TRUE(shown(level(500))) << "the wheel reaches the last row";
  EXPECT_LE(content->childCount(), 80u);
}

TEST_F(LevelGridScroll, ALockedLevelInViewDoesNotStartWhenTapped) {
  grid->scrollTo(491);
  step();
  checkInView();
  tap(495);
  EXPECT_EQ(prefs().getInt("Level"), 0);
  EXPECT_TRUE(shown(kLevels));
}

}  // namespace
}  // namespace tr::test
