// The rewarded videos in the game's own scenes, pressed as a player would,
// through the simulated networks: the garage's watch-video button, the
// level's free-coins, skip and double buttons, the menu's video offer, and
// the look of a reward button while no video is ready.
#include "ads/core/AdKitEvents.h"
#include "ads/rewarded/RewardedVideoButton.h"
#include "level/GameManager.h"
#include "platform/audio/audio_source.h"
#include "rewarded_fixture.h"

namespace tr::test {
namespace {

using namespace menu_paths;

// Drives the menu and level scenes by UI paths while the ad networks are simulated. A test opens a
// scene with the fixture's helpers, presses a reward button, gives the video two frames to appear,
// and then either watches or skips it. The outcome is read from the preferences, the labels, the
// panels and the scene load count. Interstitials share the screen with rewarded videos, so they
// are cleared before a press.
class RewardedScenesTest : public RewardedScenes {
 protected:
  // Gives null when the path or the component is absent, so a caller asserts the result before
  // using it.
  RewardedVideoButton* videoButton(const std::string& path) {
    GameObject* o = at(path);
    return o ? o->getComponent<RewardedVideoButton>() : nullptr;
  }
};

TEST_F(RewardedScenesTest, TheGaragesVideoUnlocksTheCarShownAndPays500) {
  ASSERT_NO_FATAL_FAILURE(openMenuWithAds());
  go(kHome + "/Side/Play");
  go(kGarage + "/NextCar");
  ASSERT_EQ(prefs().getInt("Car1"), 0);
  ASSERT_TRUE(shown(kBottom + "/Lock/WatchVideo"));
  RewardedVideoButton* look = videoButton(kBottom + "/Lock/WatchVideo");
  ASSERT_TRUE(look);
  EXPECT_TRUE(look->shownReady());

  press(kBottom + "/Lock/WatchVideo");
  // Checked before any frame runs: the press itself records what the video is for, while the
  // payment waits for the end of the video.
  EXPECT_EQ(prefs().getString("Reward"), "Car");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  EXPECT_EQ(prefs().getInt("Car1"), 0) << "not before the video is watched";
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("Car1"), 1);
  EXPECT_EQ(prefs().getInt("Coins"), 500);
  EXPECT_EQ(textAt(kCoins), "500") << "the coin label at once";
  EXPECT_FALSE(shown(kBottom + "/Lock"));
  EXPECT_FALSE(shown(kBottom + "/Buy"));
  EXPECT_TRUE(buttonAt(kBottom + "/Select")->interactable);
  EXPECT_FALSE(shown(kGarage + "/NoVideo"));

  // The next video, for the next car, after the replacement ad loaded.
  seconds(0.5);
  go(kGarage + "/NextCar");
  press(kBottom + "/Lock/WatchVideo");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("Car2"), 1);
  // 500 from the first video plus 500 from this one. A grant handled twice would show here as a
  // larger sum.
  EXPECT_EQ(prefs().getInt("Coins"), 1000);
}

TEST_F(RewardedScenesTest, WithNoVideoReadyTheButtonIsDimmedAndAPressShowsANotice) {
  // The fill rules have to be in place before the start-up scene brings up the networks. The menu
  // is then opened with startAndOpenMenu, because openMenuWithAds asserts that an ad has loaded.
  ads->setSim(simFilling(false, false));
  ASSERT_NO_FATAL_FAILURE(startAndOpenMenu());
  go(kHome + "/Side/Play");
  go(kGarage + "/NextCar");
  frames(1);
  RewardedVideoButton* look = videoButton(kBottom + "/Lock/WatchVideo");
  ASSERT_TRUE(look);
  EXPECT_FALSE(look->shownReady());
  EXPECT_EQ(buttonAt(kBottom + "/Lock/WatchVideo")->normalColor, look->dimmedColor);
  // Dimming here is only a colour: the button still takes the press, and that press is what brings
  // up the notice.
  press(kBottom + "/Lock/WatchVideo");
  frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_TRUE(shown(kGarage + "/NoVideo"));
  seconds(2);
  EXPECT_FALSE(shown(kGarage + "/NoVideo")) << "briefly";
  EXPECT_EQ(prefs().getInt("Car1"), 0);
}

TEST_F(RewardedScenesTest, TheLevelsFreeCoinsVideoPays500IntoTheCoinLabel) {
  ASSERT_NO_FATAL_FAILURE(openLevel(1));
  // pressPath returns an empty string when the press was taken, and some other text when it was
  // not, as for a dimmed button.
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/FreeCoins"), "");
  EXPECT_EQ(prefs().getString("Reward"), "cash");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("Coins"), 500);
  EXPECT_EQ(textAt("Canvas/HUD/CoinBox/Coins"), "500");
  // The skip video pays 500 as well, so the coins alone can't tell the two rewards apart. A zero
  // here shows that the skip did not react to this grant.
  EXPECT_EQ(prefs().getInt("LevelSkipped"), 0);
}

TEST_F(RewardedScenesTest, TheLevelStandsStillWhileItsVideoRunsAndGoesOnAfter) {
  ASSERT_NO_FATAL_FAILURE(openLevel(1));
  // Both values are kept from before the press, so the checks at the end ask for the earlier state
  // back, not for fixed values. The scale must start above zero, or finding it at zero under the
  // video would prove nothing.
  const float scaleBefore = engine->time().timeScale();
  const bool pausedBefore = AudioListener::pause();
  ASSERT_GT(scaleBefore, 0.f);
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/FreeCoins"), "");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  EXPECT_EQ(engine->time().timeScale(), 0.f) << "the car would drive on unseen under the video";
  EXPECT_TRUE(AudioListener::pause());
  watchToTheEnd();
  EXPECT_EQ(engine->time().timeScale(), scaleBefore);
  EXPECT_EQ(AudioListener::pause(), pausedBefore);
  EXPECT_EQ(prefs().getInt("Coins"), 500);
}

TEST_F(RewardedScenesTest, TheSkipVideoCountsTheSkipAndMovesOnToTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(openLevel(7));
  GameManager::Instance->LevelFail();
  frames(2);
  clearAds();
  ASSERT_TRUE(shown("Canvas/LevelFailedPanel"));
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelFailedPanel/Card/Skip"), "");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  // The scene is called "Level" before and after the skip, so its name can't show that a new level
  // opened. The load count can, if it is taken before the video ends.
  uint64_t loads = engine->scenes().loadCount();
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("LevelSkipped"), 1);
  EXPECT_EQ(prefs().getInt("Coins"), 500);
  EXPECT_EQ(prefs().getInt("Level"), 8);
  EXPECT_GT(engine->scenes().loadCount(), loads);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Level");
  EXPECT_FALSE(shown("Canvas/LevelFailedPanel")) << "the next level starts afresh";
}

TEST_F(RewardedScenesTest, TheDoubleVideoPaysTheLevelRewardAgain) {
  ASSERT_NO_FATAL_FAILURE(openLevel(3));
  GameManager::Instance->LevelComplete();
  // The complete panel opens 2 s after the finish; the extra 0.2 s makes sure it is up before its
  // interstitial is cleared.
  seconds(2.2);
  clearAds();
  ASSERT_TRUE(shown("Canvas/LevelCompletePanel"));
  int r = prefs().getInt("ThisReward");
  // Fixes the starting point: the finish has paid the reward once. With r = 100, Currency is 100
  // here and must be 200 after the video.
  ASSERT_EQ(prefs().getInt("Currency"), r);
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelCompletePanel/Card/Double"), "");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("Currency"), 2 * r);
  EXPECT_EQ(prefs().getInt("DoubleReward"), 1);
  EXPECT_EQ(prefs().getInt("Coins"), 2 * r) << "the level reward and its double, as the panel says";
  EXPECT_EQ(prefs().getInt("Level"), 3) << "no skip";
}

TEST_F(RewardedScenesTest, ReloadedLevelsLeaveOneSetOfListenersOnTheManager) {
  ASSERT_NO_FATAL_FAILURE(openLevel(4));
  // The level's listeners hear of grants through the kit's events.
  auto& granted = AdKitEvents::current().rewardEarned;
  size_t listeners = granted.size();
  EXPECT_EQ(listeners, 3u) << "the level's coins, its part and the skip";
  // If each load added its listeners without removing the old ones, two reloads would take the
  // count from 3 to 9, and one double video would raise Currency from r to 4r instead of 2r.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("Level")));
    frames(2);
  }
  clearAds();
  EXPECT_EQ(granted.size(), listeners);
  // One double video after the reloads pays the level reward once more, not three times.
  GameManager::Instance->LevelComplete();
  seconds(2.2);
  clearAds();
  int r = prefs().getInt("ThisReward");
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelCompletePanel/Card/Double"), "");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt("DoubleReward"), 1);
  EXPECT_EQ(prefs().getInt("Currency"), 2 * r);
  ASSERT_NO_FATAL_FAILURE(openMenu());
  EXPECT_EQ(granted.size(), 1u) << "the level's listeners are gone; the menu's car unlock is the one left";
}

TEST_F(RewardedScenesTest, ASkippedLevelVideoChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(openLevel(7));
  GameManager::Instance->LevelFail();
  frames(2);
  clearAds();
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelFailedPanel/Card/Skip"), "");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  // The same route as the watched skip video, which ends with LevelSkipped 1, Level 8 and 500
  // coins. Pressing the button and starting the video must not change any of these by themselves.
  skipTheVideo();
  EXPECT_EQ(prefs().getInt("LevelSkipped"), 0);
  EXPECT_EQ(prefs().getInt("Level"), 7);
  EXPECT_EQ(prefs().getInt("Coins"), 0);
}

TEST_F(RewardedScenesTest, TheMenusVideoOfferAdvancesOneStepPerWatchedVideo) {
  ASSERT_NO_FATAL_FAILURE(openMenuWithAds());
  go(kHome + "/VideoOffer");
  const std::string steps = "Canvas/VideoOfferPanel/Dialog/Steps/Step";
  ASSERT_TRUE(shown("Canvas/VideoOfferPanel"));
  EXPECT_TRUE(buttonAt(steps + "0")->interactable);
  EXPECT_FALSE(buttonAt(steps + "1")->interactable);
  // Step 0 takes WatchedVideos from 0 to 1, dims Step0 and opens Step1; step 1 takes it to 2 and
  // opens Step2. The name of the next button is built from step + 1, so the offer needs at least
  // three steps.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    press(steps + std::to_string(step));
    // The offer stores its kind under "Rewarded", while the garage and the level's free coins use
    // "Reward". These are two separate keys, and reading the wrong one would miss the value.
    EXPECT_EQ(prefs().getString("Rewarded"), "cash");
    frames(2);
    ASSERT_EQ(showing(), "primary");
    watchToTheEnd();
    EXPECT_EQ(prefs().getInt("WatchedVideos"), step + 1);
    EXPECT_FALSE(buttonAt(steps + std::to_string(step))->interactable);
    EXPECT_TRUE(buttonAt(steps + std::to_string(step + 1))->interactable);
    seconds(0.5);  // the controller's next ad loads
  }
  // The menu again: the offer goes on where it was, and one video still
  // moves it one step.
  ASSERT_NO_FATAL_FAILURE(openMenu());
  frames(2);
  clearAds();
  go(kHome + "/VideoOffer");
  // The menu was loaded anew, so Step2 can be open only if the count of 2 outlived the scene.
  EXPECT_TRUE(buttonAt(steps + "2")->interactable);
  press(steps + "2");
  frames(2);
  ASSERT_EQ(showing(), "primary");
  watchToTheEnd();
  // Exactly 3: a listener left over from the first menu would count this one video twice.
  EXPECT_EQ(prefs().getInt("WatchedVideos"), 3);
}

}  // namespace
}  // namespace tr::test
