// Fixtures for the rewarded-video tests, both with the simulated ad
// networks (fast test timings) and ads held (nothing ends by itself) until a
// test lets a video run to its end or presses skip:
//   RewardedFixture  a headless engine with one small scene holding the ad
//                    configuration, the rewarded-video manager and
//                    controller: loads, shows, watched and skipped videos
//   RewardedScenes   the game's own scenes (the menu fixture's engine),
//                    pressed as a player would, from the start-up scene's
//                    ad kit through the menu and a level
#pragma once
#include <string>
#include <vector>
#include "state/game_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/core/AdKitEvents.h"
#include "ads/core/AdsDataManager.h"
#include "ads/rewarded/DozenVideoManager.h"
#include "ads/rewarded/RewardedVideoController.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "level/GameManager.h"
#include "menu/MenuHandler.h"
#include "menu/menu_fixture.h"
#include "platform/ads/ad_platform.h"
#include "platform/prefs/pref_store.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"
#include "support/test_engine.h"

namespace tr::test {

inline constexpr const char* kPrimaryUnit = "tra-unit:rewarded-under-test";
inline constexpr const char* kRewardedPlacement = "rewardedVideo";
inline constexpr const char* kVideoPlacement = "video";

// The class-wide state of the rewarded-video components, cleared so tests
// do not see each other's.
inline void resetRewardedStatics() {
  RewardedVideoManager::Instance.reset();
  GameSession::current().isRewarded = false;
  RewardedVideoController::Instance.reset();
  DozenVideoManager::Instance.reset();
  GameSession::current().watchedVideos = 0;
  AdsDataManager::Instance.reset();
  GameSession::current().isAdsInit = false;
  MenuHandler::Instance.reset();
}

// The test timings of the simulated networks, each network filling every
// request or, where false, none from the start.
inline AdSimConfig simFilling(bool primary, bool secondary) {
  AdSimConfig sim = AdSimConfig::forTests();
  if (!primary) sim.primary.fill = AdFillRule::none();
  if (!secondary) sim.secondary.fill = AdFillRule::none();
  return sim;
}

// The full-screen video that stands on screen now: "primary",
// "secondary" or "" (none).
inline std::string videoShowing(AdPlatform& ads) {
  for (auto& r : ads.primary().rewardedAds())
    if (r && r->isShowing()) return "primary";
  return ads.secondary().isShowing() ? "secondary" : "";
}

// Lets the video on screen run to its end, then closes it.
inline void watchVideoToTheEnd(AdPlatform& ads, Engine& engine) {
  engine.runFrames(160);  // 3.2 s of 0.02 s frames
  EXPECT_EQ(ads.pressClose(), "");
  engine.runFrames(2);
}

class RewardedFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRewardedStatics();
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads_ = &installAdPlatform(*t.engine, o);
    ads_->holdAds(true);
    // What the kit reports to the game: the kinds of the rewards earned.
    AdKitEvents::current().rewardEarned.add([this](const std::string& kind) { earned.push_back(kind); });
    t.engine->prefs().setInt("Privacy", 1);  // consent answered: rewarded ads are requested
  }
  void TearDown() override { resetRewardedStatics(); }

  // The scene: configuration (order `order`, videos on or off), manager and
  // controller; loaded at once and run one frame (start).
  void load(const std::string& order = "AZ", bool videosOn = true, const nlohmann::json& extra = nlohmann::json::array()) {
    nlohmann::json objects = {
        {{"name", "AdKit"},
         {"components",
          {{{"type", "AdsDataManager"},
            {"zorvoAppID", "4000123"},
            {"zorvoTestMode", true},
            {"AdmobRewardedID", kPrimaryUnit},
            {"zorvoRewardedID", kRewardedPlacement},
            {"zorvoVideoID", kVideoPlacement},
            {"RewardedAds", order},
            {"RewardedAdsOnOff", videosOn}}}}},
        {{"name", "RewardedVideo"},
         {"components", {{{"type", "RewardedVideoManager"}}, {{"type", "RewardedVideoController"}}}}},
    };
    for (auto& o : extra) objects.push_back(o);
    t.writeScene("Ads", {{"name", "Ads"}, {"objects", objects}});
    t.writeScene("Other", {{"name", "Other"}, {"objects", nlohmann::json::array()}});
    t.setScenes({"Ads", "Other"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    ASSERT_TRUE(manager() && controller() && config());
  }
  // What the bootstrap does: start rewarded videos; then let both networks
  // initialise and fill.
  void start() {
    manager()->StartRewardedVideos();
    ads_->secondary().placementContent(kVideoPlacement);  // the interstitial placement loads too
    seconds(0.5);
  }
  void seconds(double s) { t.frames(int(s / 0.02 + 0.5)); }

  RewardedVideoManager* manager() { return RewardedVideoManager::Instance.get(); }
  RewardedVideoController* controller() { return RewardedVideoController::Instance.get(); }
  AdsDataManager* config() { return AdsDataManager::Instance.get(); }
  PrimaryRewarded* managersAd() { return config()->rewardBasedVideoAd.get(); }
  AdPlatform& ads() { return *ads_; }
  int coins() { return Prefs::getInt(keys::Coins); }

  std::string showing() { return videoShowing(*ads_); }
  void watchToTheEnd() { watchVideoToTheEnd(*ads_, *t.engine); }
  void skip() {
    seconds(1.2);
    EXPECT_EQ(ads_->pressSkip(), "");
    t.frames(2);
  }

  TestEngine t;
  LogCapture log;
  std::vector<std::string> earned;  // AdKitEvents::rewardEarned, in order

 private:
  AdPlatform* ads_ = nullptr;
};

class RewardedScenes : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    resetRewardedStatics();
    GameManager::Instance.reset();
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*engine, o);
    ads->holdAds(true);
  }
  void TearDown() override {
    resetRewardedStatics();
    GameManager::Instance.reset();
    RealScenes::TearDown();
  }

  // The start-up scene's persistent ad kit, then the menu, whose start
  // starts the networks and requests the rewarded videos.
  void startAndOpenMenu() {
    ASSERT_NO_FATAL_FAILURE(open("Startup"));
    ASSERT_NO_FATAL_FAILURE(openMenu());
    seconds(1);
    clearAds();
  }
  // The same, with the rewarded videos up and the first one loaded.
  void openMenuWithAds() {
    ASSERT_NO_FATAL_FAILURE(startAndOpenMenu());
    ASSERT_TRUE(RewardedVideoManager::Instance);
    AdsDataManager* cfg = AdsDataManager::Instance.get();
    ASSERT_TRUE(cfg);
    ASSERT_TRUE(cfg->rewardBasedVideoAd && cfg->rewardBasedVideoAd->isLoaded()) << "the bootstrap requested it";
  }
  // Level `level` of mode 0, opened from the menu.
  void openLevel(int level) {
    ASSERT_NO_FATAL_FAILURE(openMenuWithAds());
    prefs().setInt(keys::Mode, 0);
    prefs().setInt(keys::Level, level);
    ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("Level")));
    frames(2);
    clearAds();
    ASSERT_TRUE(GameManager::Instance);
  }
  // The interstitials that the scenes' panels show on the way are closed
  // as a player would (skip, close), so the buttons under them are free.
  void clearAds() {
    for (int i = 0; i < 500 && ads->fullScreenAdShowing(); ++i) {
      ads->pressSkip();
      ads->pressClose();
      frames(1);
    }
    ASSERT_FALSE(ads->fullScreenAdShowing());
  }
  // Moves through the UI: clears the screen, presses, lets the next panel's
  // ads come and go.
  void go(const std::string& path) {
    clearAds();
    press(path);
    frames(2);
    clearAds();
  }
  std::string showing() { return videoShowing(*ads); }
  void watchToTheEnd() { watchVideoToTheEnd(*ads, *engine); }
  // Skips the video on screen a while into it, then closes what stays.
  void skipTheVideo() {
    seconds(1.2);
    EXPECT_EQ(ads->pressSkip(), "");
    frames(2);
    if (!showing().empty()) {
      EXPECT_EQ(ads->pressClose(), "");
    }
    frames(2);
  }

  AdPlatform* ads = nullptr;
};

}  // namespace tr::test
