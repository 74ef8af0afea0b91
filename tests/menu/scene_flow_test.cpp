// The start-up road: the 3-second loading screen, the home screen with its
// quit dialog, and the menu scene's entry panel.
#include "menu/LoadingProgressBar.h"
#include "state/game_session.h"
#include "menu_fixture.h"
#include "platform/core/log.h"
#include "state/HomeManager.h"

namespace tr::test {
namespace {

using namespace menu_paths;

class SceneFlow : public RealScenes {};

// The scene is loaded with the clock stopped, so the 3 seconds can only pass if loading it sets
// the time scale back to 1.
TEST_F(SceneFlow, LoadingScreenShowsForThreeSecondsOfGameTimeThenHome) {
  LogCapture log;
  engine->time().setTimeScale(0);  // left stopped by an earlier scene
  ASSERT_TRUE(engine->scenes().loadNow(0));
  frames(1);
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  EXPECT_EQ(log.count("cod"), 1);
  EXPECT_TRUE(shown("Canvas/LoadingScreen/Picture"));
  // One frame and 2.9 seconds stay just short of the 3-second mark. A bar that fills evenly stands
  // near 2.9 / 3 = 0.97 here, inside the 0.9 to 1 window checked below. The next 0.2 seconds cross
  // the mark.
  seconds(2.9);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Startup");
  auto* bar = at("Canvas/LoadingScreen/Bar")->getComponent<LoadingProgressBar>();
  EXPECT_GT(bar->fraction(), 0.9f);
  EXPECT_LT(bar->fraction(), 1.f);
  EXPECT_NE(textAt("Canvas/LoadingScreen/Bar/Percent"), "0%");
  seconds(0.2);
  EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");
  frames(1);
  EXPECT_TRUE(shown("Canvas/HomePanel"));
  EXPECT_FALSE(shown("Canvas/ExitPanel"));
}

TEST_F(SceneFlow, HomeScreenExitAsksAndNoComesBackWithoutReloading) {
  ASSERT_NO_FATAL_FAILURE(open("MainMenu"));
  // Taken after the scene is open, so an unchanged count at the end proves that Exit and No only
  // swap panels.
  uint64_t loads = engine->scenes().loadCount();
  press("Canvas/HomePanel/Exit");
  EXPECT_FALSE(shown("Canvas/HomePanel"));
  EXPECT_TRUE(shown("Canvas/ExitPanel"));
  press("Canvas/ExitPanel/Dialog/No");
  frames(1);
  EXPECT_TRUE(shown("Canvas/HomePanel"));
  EXPECT_FALSE(shown("Canvas/ExitPanel"));
  EXPECT_EQ(engine->scenes().loadCount(), loads);
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(SceneFlow, HomeScreenPlayOpensTheMenuSceneAndYesQuits) {
  ASSERT_NO_FATAL_FAILURE(open("MainMenu"));
  press("Canvas/HomePanel/Play");
  frames(1);
  EXPECT_EQ(engine->scenes().activeSceneName(), "garage");

  // Play has left for the garage scene, so the home screen is opened again before its Exit button
  // can be pressed.
  ASSERT_NO_FATAL_FAILURE(open("MainMenu"));
  press("Canvas/HomePanel/Exit");
  press("Canvas/ExitPanel/Dialog/Yes");
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SceneFlow, MenuOpensOnItsHomePanelWithEveryOtherPanelClosed) {
  ASSERT_NO_FATAL_FAILURE(openMenu());
  EXPECT_TRUE(shown(kHome));
  for (const std::string& p : {kGarage, kModes, kLevels, kSkies, kLoading, kSettings, kRate, kExit, kTutorial})
    EXPECT_FALSE(shown(p)) << p;
}

TEST_F(SceneFlow, AfterTheLastLevelOfAModeTheMenuOpensOnTheModePanel) {
  // The stored value is the highest open mode: with 2, modes 0, 1 and 2 can be tapped and mode 3
  // cannot, which is the i <= 2 check below.
  prefs().setInt("ModeUnlocked", 2);
  // Set before the menu opens, because the menu picks its first panel from this flag while opening
  // and clears it then.
  GameSession::current().isModePanel = true;
  engine->time().setTimeScale(0);
  ASSERT_NO_FATAL_FAILURE(openMenu());
  EXPECT_FALSE(GameSession::current().isModePanel) << "the flag is read once";
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  EXPECT_FALSE(shown(kHome));
  EXPECT_TRUE(shown(kModes));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttonAt(mode(i))->interactable, i <= 2) << i;
}

TEST_F(SceneFlow, ModePanelIsTheFifthChildOfTheHomePanelsParent) {
  // The consent gate opens "the fifth child of the main panel's parent" for
  // the mode list; the scene keeps the mode panel there.
  ASSERT_NO_FATAL_FAILURE(openMenu());
  // Children are counted from 0, so the fifth is child(4), and the parent needs more than four.
  // Reordering the panels in the scene breaks this even if each panel still works.
  GameObject* parent = at(kHome)->parent().get();
  ASSERT_NE(parent, nullptr);
  ASSERT_GT(parent->childCount(), 4u);
  EXPECT_EQ(parent->child(4), at(kModes));
}

}  // namespace
}  // namespace tr::test
