// Modes, the level grid and skies: what the stored progress opens, how the
// grid is rebuilt per mode, what a level click stores, and the timed load
// of the level scene.
#include <set>

#include "menu/LevelGrid.h"
#include "menu/LockedLook.h"
#include "menu_fixture.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace tr::test {
namespace {

using namespace menu_paths;

// Opens the real menu for each test and adds helpers that read the whole grid through its few
// buttons.
class LevelsTest : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    // A fatal failure inside openMenu() returns only from that function; the wrapper stops SetUp
    // here too, so no test body runs with a null menu.
    ASSERT_NO_FATAL_FAILURE(openMenu());
  }
  // Totals over a whole pass of the grid, with each level counted once however many scroll
  // positions show it.
  struct Grid {
    int shown = 0, open = 0, labelled = 0;
    int lastOpen = 0;  // 1-based level number of the last open button
  };
  LevelGrid* levelGrid() { return at(kLevels + "/View/Content")->getComponent<LevelGrid>(); }
  // Every level as the grid shows it, seen by scrolling it a row at a time
  // from the top to the bottom (its copies stand for the rows in view).
  Grid grid() {
    Grid g;
    LevelGrid* lg = levelGrid();
    std::set<int> seen;
    // Steps by one row of ten: 12 levels give first = 1 and 11, and 500 give 1, 11 up to 491. The
    // test for 1 makes at least one pass, even if the grid reports no levels.
    for (int first = 1; first == 1 || first <= lg->levels(); first += 10) {
      lg->scrollTo(first);
      for (const Ref<Button>& ref : menu->levelSelection) {
        Button* b = ref.get();
        // Inactive buttons stand for no level at this position, as when a mode has fewer levels
        // than there are copies.
        if (!b->gameObject().activeInHierarchy()) continue;
        // The same button stands for different levels as the grid scrolls, so its number is asked
        // for again at each position.
        const int n = lg->levelOf(*b);
        // Neighbouring positions share rows, so a level seen before is skipped; otherwise the
        // totals would count it several times.
        if (!seen.insert(n).second) continue;
        ++g.shown;
        if (b->interactable) {
          ++g.open;
          g.lastOpen = std::max(g.lastOpen, n);
        }
        // The search includes hidden texts, so a locked tile yields its hidden label, and the
        // activity check then leaves it out of the count.
        Text* label = b->gameObject().getComponentInChildren<Text>(true);
        if (label && label->gameObject().activeInHierarchy()) ++g.labelled;
      }
    }
    // Back to the top, because callers look up low levels by path afterwards, and those have
    // buttons only while their rows are near the view.
    lg->scrollTo(1);
    return g;
  }
  // Chooses a mode and lets the grid lay out (it arranges once per frame).
  void selectMode(int m) {
    menu->SelectMode(m);
    frames(1);
  }
  // Starts from the home panel: Play opens the garage, whose bottom bar holds Select. Call it only
  // while home is showing.
  void toModePanel() {
    press(kHome + "/Side/Play");
    press(kBottom + "/Select");
  }
};

TEST_F(LevelsTest, TheGridStandsForFiveHundredLevelsInGridOrderWithAFewRowsOfButtons) {
  selectMode(0);
  LevelGrid* lg = levelGrid();
  EXPECT_EQ(lg->levels(), 500);
  // Ten columns times eight rows, six in view and two spare, gives 80.
  EXPECT_LE(menu->levelSelection.size(), 80u) << "the rows in view and one spare row each side, not 500 buttons";
  GameObject* content = at(kLevels + "/View/Content");
  EXPECT_EQ(content->childCount(), menu->levelSelection.size());
  auto* layout = content->getComponent<GridLayout>();
  ASSERT_NE(layout, nullptr);
  const UiRect c = content->getComponent<RectTransform>()->rect();
  // Padding 32, tiles 4800 and gaps 784 add up to 5616. The height must cover all the levels
  // although few have buttons, or the scroll range would end early.
  EXPECT_FLOAT_EQ(c.h, 2 * 16 + 50 * 96 + 49 * 16) << "the content is as tall as 50 rows of levels";
  // Covers both ends of the first row, the start of the second, the end of a middle row and the
  // very last tile.
  for (int n : {1, 2, 10, 250, 500}) {
    lg->scrollTo(n);
    // Read again after each scroll, since scrolling moves the content and the offsets below are
    // relative to it.
    const UiRect c = content->getComponent<RectTransform>()->rect();
    GameObject* b = at(level(n));
    ASSERT_NE(b, nullptr) << n;
    EXPECT_TRUE(b->activeInHierarchy()) << n;
    EXPECT_EQ(lg->levelOf(*b->getComponent<Button>()), n);
    const UiRect r = b->getComponent<RectTransform>()->rect();
    // Level 250 is column 9, row 24, so it sits 28 + 9 * 112 = 1036 from the left and 16 + 24 *
    // 112 = 2704 from the top. The pitch of 112 is a 96 tile and a 16 gap.
    const int col = (n - 1) % 10, row = (n - 1) / 10;
    EXPECT_FLOAT_EQ(r.x - c.x, 28 + col * 112.f) << n;
    // Canvas y grows upwards, so the distance from the top is taken between the two upper edges.
    EXPECT_FLOAT_EQ(c.y + c.h - (r.y + r.h), 16 + row * 112.f) << n;
  }
  EXPECT_EQ(textAt(level(500)), "500");
  EXPECT_NE(at(kLevels + "/View")->getComponent<ScrollRect>(), nullptr);
}

TEST_F(LevelsTest, EachButtonIsACopyOfOnePrefabCarryingItsOwnNumberAndViews) {
  // The scene holds the grid, not its buttons: they are copied when the
  // menu starts, so every number and view reference is the copy's own.
  selectMode(0);
  for (int n : {1, 37, 500}) {
    levelGrid()->scrollTo(n);
    const std::string b = level(n);
    EXPECT_EQ(textAt(b + "/Label"), std::to_string(n));
    EXPECT_EQ(textAt(b + "/Locked/Number"), std::to_string(n));
    auto* look = at(b)->getComponent<LockedLook>();
    ASSERT_NE(look, nullptr) << n;
    // Compares object identity, not just presence: a copy still referring to another tile's view
    // would show and hide the wrong one.
    EXPECT_EQ(look->lockedView.get(), at(b + "/Locked")) << n;
    EXPECT_EQ(look->passedView.get(), at(b + "/Passed")) << n;
  }
  // Asked while the grid stands at its last row, where a spare row built past the end would be
  // found.
  EXPECT_EQ(UiSystem::findPath(level(501)), nullptr) << "as many levels as the largest mode has";
}

TEST_F(LevelsTest, FirstStartOpensOnlyModeZeroAndLevelOne) {
  toModePanel();
  EXPECT_TRUE(shown(kModes));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttonAt(mode(i))->interactable, i == 0) << i;
  press(mode(0));
  EXPECT_EQ(prefs().getInt("Mode"), 0);
  EXPECT_FALSE(shown(kModes));
  EXPECT_TRUE(shown(kLevels));
  Grid g = grid();
  EXPECT_EQ(g.shown, 500);
  EXPECT_EQ(g.open, 1);
  EXPECT_EQ(g.lastOpen, 1);
  EXPECT_EQ(g.labelled, 1);
  // Works because grid() scrolled back to the first row.
  EXPECT_TRUE(shown(level(1) + "/Label"));
}

struct ProgressCase {
  const char* name;
  int mode;
  int passed;  // stored "LevelPassed" + mode
  // Levels the mode has, and how many can be played: the passed ones plus the next, up to the
  // mode's last. With 12 levels, 5 passed opens 6, while 12 passed opens 12 as there is no 13th.
  int shown, open;
};
// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class LevelGridByProgress : public LevelsTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelGridByProgress, ShowsTheModesButtonsAndOpensFinishedLevelsAndTheNext) {
  const ProgressCase& c = GetParam();
  // Stored before the mode is chosen, so that the selection already sees it.
  prefs().setInt("LevelPassed" + std::to_string(c.mode), c.passed);
  selectMode(c.mode);
  Grid g = grid();
  EXPECT_EQ(g.shown, c.shown);
  EXPECT_EQ(g.open, c.open);
  EXPECT_EQ(g.labelled, c.open) << "locked levels show without their labels";
  if (c.open) {
    // With the count above this proves there are no gaps: six different open levels whose highest
    // is 6 can only be 1 to 6.
    EXPECT_EQ(g.lastOpen, c.open) << "the open levels are the first ones";
  }
}

// The huge value is the largest int, so adding one for the next level before limiting it to the
// mode's size would overflow. The names become part of the test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelGridByProgress,
    ::testing::Values(ProgressCase{"mode2_passed5", 2, 5, 12, 6}, ProgressCase{"mode2_passed12_all", 2, 12, 12, 12},
                      // out of range: read as the nearest value in 0..N (with a warning)
                      ProgressCase{"mode2_passed13_reads_as_12", 2, 13, 12, 12},
                      ProgressCase{"mode2_negative_reads_as_0", 2, -1, 12, 1},
                      ProgressCase{"mode0_passed_huge_reads_as_500", 0, 2147483647, 500, 500},
                      ProgressCase{"mode0_passed499", 0, 499, 500, 500},
                      ProgressCase{"mode1_passed40", 1, 40, 500, 41}, ProgressCase{"mode3_passed0", 3, 0, 20, 1},
                      ProgressCase{"mode7_counts_like_mode3", 7, 4, 20, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct HintCase {
  int mode;
  bool hint;  // the levels do not fit the view
};
class ScrollHintByMode : public LevelsTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ScrollHintByMode, TheScrollHintShowsOnlyWhenTheLevelsDoNotFit) {
  selectMode(GetParam().mode);
  // A frame beyond the one selectMode() runs, so the hint can follow the finished layout.
  frames(1);
  EXPECT_EQ(shown(kLevels + "/Hint"), GetParam().hint);
  // Ties the hint to the scroll view's own measure, so the two cannot drift apart unnoticed.
  EXPECT_EQ(at(kLevels + "/View")->getComponent<ScrollRect>()->overflows(), GetParam().hint);
}

// Modes 0 and 1 have 500 levels in 50 rows; modes 2 and 3 have 12 and 20, two rows each.
INSTANTIATE_TEST_SUITE_P(Modes, ScrollHintByMode,
                         ::testing::Values(HintCase{0, true}, HintCase{1, true}, HintCase{2, false},
                                           HintCase{3, false}));

TEST_F(LevelsTest, TheScrollHintFollowsAModeChange) {
  // Begins with the mode that fits, so the hint has to appear during the change and cannot be left
  // over from opening the menu.
  selectMode(2);
  frames(1);
  EXPECT_FALSE(shown(kLevels + "/Hint"));
  menu->LevelBack();
  selectMode(0);
  frames(1);
  EXPECT_TRUE(shown(kLevels + "/Hint"));
}

TEST_F(LevelsTest, AStoredModeSevenReadsItsOwnProgressKey) {
  // The two keys give different answers: mode 3's 19 would open 20 levels, mode 7's own 2 opens 3.
  prefs().setInt("LevelPassed3", 19);
  prefs().setInt("LevelPassed7", 2);
  selectMode(7);
  EXPECT_EQ(grid().open, 3);
}

TEST_F(LevelsTest, RebuildingPerModeShowsAndHidesTheRightButtons) {
  selectMode(2);
  EXPECT_EQ(grid().shown, 12);
  selectMode(1);
  EXPECT_EQ(grid().shown, 500) << "mode 1 after mode 2 hides nothing of the first 500";
  selectMode(2);
  EXPECT_EQ(grid().shown, 12) << "mode 2 after mode 1 hides every button after the 12th";
  // The grid is at its top here, so level 13 would be in the second row, in view, if it were still
  // showing.
  EXPECT_FALSE(shown(level(13)));
}

TEST_F(LevelsTest, AClickKeepsItsLevelNumberAcrossGridRebuilds) {
  prefs().setInt("LevelPassed0", 30);
  // Chooses modes 0, 1, 0, 1 with no frame between them, and selectMode(0) adds a fifth. A click
  // handler added on each rebuild would show up in the listener count below.
  for (int i = 0; i < 4; ++i) menu->SelectMode(i % 2);
  selectMode(0);
  press(level(10));
  EXPECT_EQ(prefs().getInt("Level"), 10);
  EXPECT_FALSE(shown(kLevels));
  EXPECT_TRUE(shown(kSkies));
  // Index 9 is level 10 only while the grid stands at its top, where the buttons run from level 1.
  EXPECT_EQ(menu->levelSelection[9]->onClick.listenerCount(), 2u) << "ClickSound and one level click, no more";
}

TEST_F(LevelsTest, ALevelFarDownTheGridIsReachedByScrolling) {
  // Opens every level, so the press on 487 is refused by no lock.
  prefs().setInt("LevelPassed0", 499);
  selectMode(0);
  EXPECT_EQ(UiSystem::findPath(level(487)), nullptr) << "no button is built for a row far out of view";
  auto* view = at(kLevels + "/View")->getComponent<ScrollRect>();
  // Stops as soon as the level has a button; the limit of 60 turns a grid that never gets there
  // into a failure rather than an endless loop.
  for (int i = 0; i < 60 && !UiSystem::findPath(level(487)); ++i) {
    view->scrollBy({0, view->wheelStep});
    // The grid gives its buttons new levels during a frame, so scrolling without one would leave
    // the lookup unchanged.
    frames(1);
  }
  press(level(487));
  EXPECT_EQ(prefs().getInt("Level"), 487);
}

TEST_F(LevelsTest, ModeUnlockedBeyondTheModeButtonsOpensThemAllAndTheModePanel) {
  prefs().setInt("ModeUnlocked", 9);
  LogCapture quiet;
  toModePanel();
  EXPECT_FALSE(quiet.contains("ModeUnlocked", LogLevel::Warning)) << "a value past the last mode is ordinary";
  EXPECT_TRUE(shown(kModes));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(buttonAt(mode(i))->interactable) << i;
  // A negative value (damaged store) reads as 0: mode 0 stays open rather
  // than every mode locking, and the log says so.
  prefs().setInt("ModeUnlocked", -1);
  LogCapture log;
  // The mode panel is already open, so the check is run directly to read the changed value.
  menu->ModeCompleteCheck();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttonAt(mode(i))->interactable, i == 0) << i;
  EXPECT_TRUE(log.contains("stored ModeUnlocked -1 is negative; using 0", LogLevel::Warning));
  EXPECT_EQ(prefs().getInt("ModeUnlocked"), -1) << "the stored value is left as it is";
}

TEST_F(LevelsTest, BackButtons) {
  toModePanel();
  press(kModes + "/Back");
  EXPECT_TRUE(shown(kGarage));
  // Back from the modes landed in the garage, so Select is pressed without going through home
  // again.
  press(kBottom + "/Select");
  press(mode(0));
  press(kLevels + "/Back");
  EXPECT_TRUE(shown(kHome)) << "LevelBack lands on the home panel";
  EXPECT_FALSE(shown(kModes));
  EXPECT_FALSE(shown(kLevels));
  press(kHome + "/Side/Play");
  press(kGarage + "/TopBar/Back");
  EXPECT_TRUE(shown(kHome));
  EXPECT_FALSE(shown(kGarage));
}

TEST_F(LevelsTest, SkyBackReturnsToTheGridAndOffersTheWayForward) {
  selectMode(0);
  press(level(1));
  // Choosing a level is not enough to show Next; it appears once the player comes back from the
  // skies.
  EXPECT_FALSE(shown(kLevels + "/Next"));
  press(kSkies + "/Back");
  EXPECT_TRUE(shown(kLevels));
  EXPECT_TRUE(shown(kLevels + "/Next"));
  press(kLevels + "/Next");
  EXPECT_TRUE(shown(kSkies));
  // Next goes on with the level chosen earlier, so the stored number must not change.
  EXPECT_EQ(prefs().getInt("Level"), 1);
}

struct SkyCase {
  const char* button;
  const char* key;
};

TEST_F(LevelsTest, ASkyIsStoredAtOnceClearsTheEarlierSkyAndLoadsTheLevelThreeSecondsLater) {
  // An earlier choice left in the store, so the test can tell clearing from never having been set.
  prefs().setInt("Night", 1);
  selectMode(0);
  press(level(1));
  press(kSkies + "/Skies/City");
  EXPECT_EQ(prefs().getInt("City"), 1) << "stored before the wait";
  EXPECT_EQ(prefs().getInt("Night"), 0) << "the sky chosen before is cleared";
  EXPECT_TRUE(shown(kLoading));
  EXPECT_FALSE(shown(kSkies));
  // Taken before the wait, as the active index changes once the level loads.
  int menuIndex = engine->scenes().activeBuildIndex();
  // At 0.02 s a frame this is 145 frames, and the next wait adds 10, so the load must fall between
  // 2.9 and 3.1 s.
  seconds(2.9);
  EXPECT_EQ(engine->scenes().activeBuildIndex(), menuIndex);
  seconds(0.2);
  EXPECT_EQ(engine->scenes().activeBuildIndex(), menuIndex + 1) << "the level follows the menu in build order";
}

// Every other sky was chosen before (all five keys 1): the press leaves
// only its own.
TEST_F(LevelsTest, EverySkyButtonLeavesOnlyItsOwnKeySet) {
  const SkyCase skies[] = {{"City", "City"}, {"Mountains", "Mountains"}, {"Desert", "Desert"},
                           {"Meadows", "Meadows"}, {"Night", "Night"}};
  for (const SkyCase& s : skies) {
    SCOPED_TRACE(s.button);
    // The previous round ended on the loading panel, so each sky starts from a newly loaded menu;
    // this also renews the menu pointer.
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // Set after the menu has loaded, so only the press can be what clears them.
    for (const SkyCase& k : skies) prefs().setInt(k.key, 1);
    selectMode(0);
    press(level(1));
    press(kSkies + "/Skies/" + s.button);
    // Made a std::string so the text is compared; two const char pointers would compare addresses.
    for (const SkyCase& k : skies) EXPECT_EQ(prefs().getInt(k.key), std::string(k.key) == s.key ? 1 : 0) << k.key;
  }
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

using namespace menu_paths;

// The sky panel's back shows the grid's "SKIES >" button (Select_btn) for the
// level just chosen. Leaving the grid and choosing another mode must not keep
// it: pressed on mode 2's grid it would start mode 2 with mode 0's level.
TEST_F(LevelsTest, TheSkiesButtonNeverCarriesALevelIntoAnotherMode) {
  prefs().setInt("LevelPassed0", 5);
  // Opens all four mode buttons, since the test enters modes 2 and 1 by pressing them.
  prefs().setInt("ModeUnlocked", 3);
  toModePanel();
  press(mode(0));
  frames(1);
  // Five passed levels make 6 the highest open one, a number that mode 2 also has, so nothing but
  // the hidden button keeps it from being carried over.
  press(level(6));
  EXPECT_EQ(prefs().getInt("Level"), 6);
  press(kSkies + "/Back");
  EXPECT_TRUE(shown(kLevels + "/Next")) << "back on the grid, the way on to the skies is offered";
  press(kLevels + "/Back");
  toModePanel();
  press(mode(2));
  frames(1);
  EXPECT_FALSE(shown(kLevels + "/Next")) << "mode 2's grid offers no way on with mode 0's level 6";
  // pressPath returns an empty string on success and a reason otherwise, so this requires the
  // press to be refused.
  EXPECT_EQ(UiSystem::pressPath(kLevels + "/Next") == "", false);
  // The same from the grid straight to the mode panel's other modes.
  press(level(1));
  press(kSkies + "/Back");
  press(kLevels + "/Back");
  toModePanel();
  // Mode 1 has as many levels as mode 0, so the button must go even when the number would fit the
  // new grid.
  press(mode(1));
  frames(1);
  EXPECT_FALSE(shown(kLevels + "/Next"));
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

using namespace menu_paths;

TEST_F(LevelsTest, BackKeyGoesBackOnePanelAtATime) {
  // One full key stroke: down for a frame, then up for a frame. beginFrame between them starts new
  // input, so one stroke is not taken as two and each call closes a single panel.
  auto back = [&] {
    Input::setKey(Key::Escape, true);
    frames(1);
    Input::beginFrame();
    Input::setKey(Key::Escape, false);
    frames(1);
  };
  toModePanel();
  press(mode(0));
  frames(1);
  press(level(1));
  ASSERT_TRUE(shown(kSkies));
  back();
  EXPECT_TRUE(shown(kLevels)) << "sky panel -> level grid";
  back();
  EXPECT_TRUE(shown(kHome)) << "level grid -> home (LevelBack)";
  press(kHome + "/Side/Play");
  back();
  EXPECT_TRUE(shown(kHome)) << "garage -> home";
  back();
  EXPECT_TRUE(shown(kExit)) << "home -> the quit question";
  back();
  EXPECT_TRUE(shown(kHome)) << "the quit question -> home";
  // Input is static and outlives the fixture, whose TearDown does not reset it, so key state would
  // otherwise reach the next test.
  Input::reset();
}

}  // namespace
}  // namespace tr::test
