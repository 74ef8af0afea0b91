// The interstitial placements: which network a priority string tries, in
// which order, and what an attempt that finds nothing leaves in the log.
#include "ad_kit_fixture.h"
#include "state/game_session.h"
#include "ads/core/AdStopGame.h"

namespace tr::test {
namespace {

// What the primary network has to offer: None means no interstitial object exists at all,
// NotLoaded that one exists but its load found no ad, Loaded that it can be shown. The first two
// end differently: with "AZ" a missing object stops the attempt, an unloaded one lets it go on to
// "Z".
enum class Primary { None, NotLoaded, Loaded };

struct Case {
  const char* name;
  std::string priority;
  bool on;
  Primary primary;
  bool videoReady, imageReady;
  std::string shown;  // "primary", "video", "image" or empty
  int errors;
};

class ShowInterstital : public AdKitTest, public ::testing::WithParamInterface<Case> {
 protected:
  void prepare(const Case& c) {
    AdSimConfig sim = AdSimConfig::forTests();
    if (c.primary == Primary::NotLoaded) sim.primary.fill = AdFillRule::none();
    std::vector<std::string> ready;
    if (c.videoReady) ready.push_back("video");
    if (c.imageReady) ready.push_back("image");
    sim.secondary.fill = ready.empty() ? AdFillRule::none() : AdFillRule::only(ready);
    platform->setSim(sim);
    nlohmann::json cfg = fullConfig();
    // The splash switch decides whether start-up creates a primary interstitial, so turning it off
    // is how a row gets Primary::None.
    cfg["SplashLoadingAdsOnOff"] = c.primary != Primary::None;
    ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
    starter().InitAds();
    ASSERT_TRUE(until([&] {
      // Waits for the state the row describes, not just for readiness: a NotLoaded row is
      // satisfied as soon as the object exists, since it is not loaded at the start either. That
      // is why further frames follow.
      bool primaryDone = c.primary == Primary::None ||
                         (config().InterstitialAd && (c.primary == Primary::Loaded) == config().InterstitialAd->isLoaded());
      return GameSession::current().isAdsInit && primaryDone && platform->secondary().isReady("video") == c.videoReady &&
             platform->secondary().isReady("image") == c.imageReady;
    }));
    frames(10);  // loads that fail have failed
  }
  // The secondary network's first started ad wins; the primary is asked only when that list is
  // empty, and must still be showing at that moment.
  std::string shown() {
    frames(3);
    if (!watcher.started.empty()) return watcher.started.front();
    PrimaryInterstitial* i = config().InterstitialAd.get();
    return i && i->isShowing() ? "primary" : "";
  }
};

TEST_P(ShowInterstital, TriesTheNetworksOfItsPriorityString) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare(c));
  // Opened after prepare(), so errors logged while loading or starting up do not count towards the
  // row.
  LogCapture log;
  controller().ShowInterstital(c.priority, c.on);
  int errors = 0;
  for (auto& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, c.errors);
  for (auto& l : log.lines()) {
    if (l.level == LogLevel::Error) {
      EXPECT_NE(l.context.find("AdsController"), std::string::npos) << l.context;
    }
  }
  EXPECT_EQ(shown(), c.shown);
  // Whatever was shown stands with the game frozen under it.
  EXPECT_EQ(!te->world().findObjectsOfType<AdStopGame>().empty(), !c.shown.empty());
}

// Each row is one walk through at most two letters. "ZA" with nothing ready on the secondary
// network falls through to the primary; "XXZ" shows nothing, as the third letter is not reached.
// Both letters tried in vain log no error ("AA", not loaded), while an empty string, a single
// letter with nothing ready and a missing primary interstitial log one each.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowInterstital,
    ::testing::Values(
        Case{"SwitchOff", "AZ", false, Primary::Loaded, true, true, "", 0},
        Case{"ZAVideoFirstPrimaryUntouched", "ZA", true, Primary::Loaded, true, true, "video", 0},
        Case{"ZImageWhenNoVideo", "Z", true, Primary::Loaded, false, true, "image", 0},
        Case{"ZAFallsBackToPrimary", "ZA", true, Primary::Loaded, false, false, "primary", 0},
        Case{"AZPrimaryFirst", "AZ", true, Primary::Loaded, true, true, "primary", 0},
        Case{"AZNotLoadedFallsBackToImage", "AZ", true, Primary::NotLoaded, false, true, "image", 0},
        Case{"OtherFirstLetterThenZ", "XZ", true, Primary::Loaded, true, false, "video", 0},
        Case{"OtherFirstLetterThenA", "-A", true, Primary::Loaded, true, true, "primary", 0},
        Case{"NeitherLetter", "XY", true, Primary::Loaded, true, true, "", 0},
        Case{"ThirdLetterNeverRead", "XXZ", true, Primary::Loaded, true, true, "", 0},
        Case{"RepeatedLetterTriesTwice", "AA", true, Primary::NotLoaded, true, true, "", 0},
        Case{"EmptyString", "", true, Primary::Loaded, true, true, "", 1},
        Case{"OneLetterNothingReady", "Z", true, Primary::Loaded, false, false, "", 1},
        Case{"NoPrimaryInterstitialEndsTheAttempt", "AZ", true, Primary::None, true, true, "", 1},
        Case{"NoPrimaryInterstitialAsSecondLetter", "ZA", true, Primary::None, false, false, "", 1}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(AdKitTest, EachPlacementReadsItsOwnSwitchAndPriorityString) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.secondary.fill = AdFillRule::only({"video"});
  platform->setSim(sim);
  nlohmann::json cfg = fullConfig();
  cfg["SplashLoadingAdsOnOff"] = false;  // no primary interstitial: only "Z" can show
  cfg["ExitAdsOnOff"] = true;
  cfg["ExitAds"] = "Z";
  cfg["PauseAdsOnOff"] = false;
  cfg["PauseAds"] = "Z";
  ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
  starter().InitAds();
  // Without this wait the empty list after ShowPauseAds could come from an ad that was not ready
  // yet instead of from the switch. Both placements have "Z", so only their switches tell them
  // apart.
  ASSERT_TRUE(until([&] { return platform->secondary().isReady("video"); }));
  controller().ShowPauseAds();
  frames(3);
  EXPECT_TRUE(watcher.started.empty()) << "pause is switched off";
  controller().ShowExitAds();
  frames(3);
  EXPECT_EQ(watcher.started, std::vector<std::string>{"video"});
}

TEST_F(AdKitTest, APlacementWithoutAnAdConfigurationLogsAndShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(loadKit());
  te->world().destroy(AdsDataManager::Instance->gameObject().ref());
  // One frame lets the destruction take effect; the ASSERT after it makes sure Instance is empty
  // before a new controller is made.
  frames(1);
  ASSERT_FALSE(AdsDataManager::Instance);
  // The controller went with the record's object: a new one of its own.
  GameObject* o = te->engine->createObject("Controller");
  AdsController* c = o->addComponent<AdsController>();
  ASSERT_EQ(AdsController::Instance.get(), c);
  LogCapture log;
  c->ShowFailAds();
  EXPECT_TRUE(log.contains("no ad configuration", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
