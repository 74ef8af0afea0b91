// A headless engine with the simulated ad networks (fast test timings) and
// one small scene holding the ad configuration, the rewarded-video manager
// and controller, so the rewarded-video tests drive real ads: loads, shows,
// watched and skipped videos, closes. Ads are held (nothing ends by
// itself) until a test lets a video run to its end or presses skip.
#pragma once
#include <string>
#include "state/game_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/core/AdsDataManager.h"
#include "ads/rewarded/DozenVideoManager.h"
#include "ads/rewarded/RewardedVideoController.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "menu/MenuHandler.h"
#include "platform/ads/ad_platform.h"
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

class RewardedFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRewardedStatics();
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads_ = &installAdPlatform(*t.engine, o);
    ads_->holdAds(true);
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

  // The full-screen video that stands on screen now: "primary",
  // "secondary" or "" (none).
  std::string showing() {
    for (auto& r : ads_->primary().rewardedAds())
      if (r && r->isShowing()) return "primary";
    return ads_->secondary().isShowing() ? "secondary" : "";
  }
  // Lets the video on screen run to its end, then closes it.
  void watchToTheEnd() {
    seconds(3.2);
    EXPECT_EQ(ads_->pressClose(), "");
    t.frames(2);
  }
  void skip() {
    seconds(1.2);
    EXPECT_EQ(ads_->pressSkip(), "");
    t.frames(2);
  }

  TestEngine t;
  LogCapture log;

 private:
  AdPlatform* ads_ = nullptr;
};

}  // namespace tr::test
