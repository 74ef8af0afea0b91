// The network bootstrap: starting both networks once per run, the delayed
// requests, the ad objects and their handlers, and the consent answer that
// every request carries.
#include "ad_kit_fixture.h"
#include "ads/core/Consent.h"
#include "platform/prefs/prefs.h"

namespace tr::test {
namespace {

// No frame runs between InitAds and the checks, so everything asserted here has to happen inside
// the call itself.
TEST_F(AdKitTest, InitAdsStartsBothNetworksAndRequestsTheSwitchedOnAdsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  LogCapture log;
  starter().InitAds();
  EXPECT_EQ(platform->primary().initializeCalls(), 1);
  EXPECT_EQ(platform->secondary().initializeCalls(), 1);
  EXPECT_EQ(platform->secondary().gameId(), "5100001");
  ASSERT_TRUE(config().smallBanner);
  EXPECT_TRUE(config().mediumBanner);
  EXPECT_TRUE(config().largeBanner);
  EXPECT_TRUE(config().adaptiveBanner);
  EXPECT_TRUE(config().InterstitialAd);
  EXPECT_EQ(log.count("SmallBanner is Requested"), 1);
  EXPECT_EQ(log.count("Inter is Requested"), 1);
  // The configuration names no sizes, so 320x50 and 300x250 come from the record's defaults,
  // passed through to the network's banners.
  EXPECT_EQ(config().smallBanner->size(), (BannerSize{320, 50, false}));
  EXPECT_EQ(config().largeBanner->size(), (BannerSize{300, 250, false}));
  EXPECT_TRUE(config().adaptiveBanner->size().adaptive);
  EXPECT_EQ(config().smallBanner->adUnitId(), "tra-unit:small");
  EXPECT_EQ(config().adaptiveBanner->anchor(), BannerAnchor::Bottom);
}

TEST_F(AdKitTest, TheAdaptiveBannerShowsOnLoadAndTheFixedSizeBannersStayHidden) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  // startAndLoad() waits for the network and the interstitial only, so banners need a wait of
  // their own.
  ASSERT_TRUE(until([&] { return config().adaptiveBanner->isLoaded() && config().largeBanner->isLoaded(); }));
  EXPECT_TRUE(config().adaptiveBanner->isVisible());
  for (BannerHandle* b : {&config().smallBanner, &config().mediumBanner, &config().largeBanner}) {
    EXPECT_TRUE((*b)->isLoaded());
    EXPECT_FALSE((*b)->isVisible());
  }
  // Four banners and an interstitial have loaded by now, yet this line may appear only once.
  EXPECT_EQ(log.count("HandleAdLoaded event received"), 1);
  EXPECT_TRUE(log.contains("Ad Height: ", LogLevel::Debug));
}

TEST_F(AdKitTest, BothTestModesOnUseTheTestUnitsAndNoTestDevices) {
  nlohmann::json c = fullConfig();
  c["adMobTestMode_TestAdUnits"] = true;
  c["adMobTestMode_RealAdUnits"] = true;
  c["testDeviceIDs"] = {"tra-device:one"};
  ASSERT_NO_FATAL_FAILURE(loadKit(c));
  starter().InitAds();
  frames(30);
  // The test units win when both modes are on: InitAds clears the other switch on the record
  // itself, and the listed device is therefore not declared.
  EXPECT_FALSE(config().adMobTestMode_RealAdUnits);
  EXPECT_FALSE(platform->primary().testDevicesConfigured());
  for (BannerHandle* b : {&config().smallBanner, &config().mediumBanner, &config().largeBanner, &config().adaptiveBanner})
    EXPECT_EQ((*b)->adUnitId(), config().admobBannerTestId);
  EXPECT_EQ(config().InterstitialAd->adUnitId(), config().admobInterTestId);
}

TEST_F(AdKitTest, RealUnitsWithTestDevicesDeclareTheDevices) {
  nlohmann::json c = fullConfig();
  // Only this mode is on here, so the scene's own unit ids stay in use and the devices are
  // declared in their listed order.
  c["adMobTestMode_RealAdUnits"] = true;
  c["testDeviceIDs"] = {"tra-device:one", "tra-device:two"};
  ASSERT_NO_FATAL_FAILURE(loadKit(c));
  starter().InitAds();
  frames(30);
  EXPECT_EQ(platform->primary().requestConfiguration().testDeviceIds,
            (std::vector<std::string>{"tra-device:one", "tra-device:two"}));
  EXPECT_EQ(config().smallBanner->adUnitId(), "tra-unit:small");
}

TEST_F(AdKitTest, SplashLoadingOffMeansNoPrimaryInterstitialWhateverTheOtherPlacementsSay) {
  nlohmann::json c = fullConfig();
  // This one switch decides whether the interstitial is requested at all; the five placement
  // switches turned on below cannot bring it back.
  c["SplashLoadingAdsOnOff"] = false;
  for (const char* k : {"LevelLoadingAdsOnOff", "FailAdsOnOff", "CompleteAdsOnOff", "PauseAdsOnOff", "ExitAdsOnOff"})
    c[k] = true;
  c["FailAds"] = "AZ";
  ASSERT_NO_FATAL_FAILURE(loadKit(c));
  starter().InitAds();
  frames(40);
  EXPECT_TRUE(config().smallBanner);
  EXPECT_FALSE(config().InterstitialAd);
  EXPECT_TRUE(platform->primary().interstitials().empty());
  // An "A" first then ends the attempt with one error line; "Z" is not tried.
  ASSERT_TRUE(until([&] { return platform->secondary().isReady("video"); }));
  // The secondary video is ready by now, so if nothing starts there it is because "Z" was skipped,
  // not because it had nothing to show. Capturing from here keeps start-up lines out of the error
  // count.
  LogCapture log;
  controller().ShowFailAds();
  int errors = 0;
  for (auto& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  // Leaves room for a show that would only start on a later frame.
  frames(2);
  EXPECT_TRUE(watcher.started.empty());
}

TEST_F(AdKitTest, WithAnAnswerOnRecordTheRequestsAreMadeAtOnceEvenWithTheClockStopped) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  // With the clock stopped, a delay counted in game time would never end, so requests present
  // right after the call prove there is none. This test stores no consent answer; the fixture's
  // starting state already counts as answered.
  te->engine->time().setTimeScale(0);
  starter().InitAds();
  EXPECT_TRUE(config().smallBanner) << "no delay: the first placement finds its interstitial";
  EXPECT_TRUE(config().InterstitialAd);
}

TEST_F(AdKitTest, WithoutAnAnswerInitAdsStartsTheNetworksAndRequestsNothingUntilTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  // Stored after the kit has loaded and before InitAds, which reads the answer when it is called.
  // 0 stands for no answer yet.
  Prefs::setInt("Privacy", 0);
  LogCapture log;
  starter().InitAds();
  // About 2 s of game time, enough to show that no timer sends the requests later.
  frames(100);
  EXPECT_EQ(platform->primary().initializeCalls(), 1);
  EXPECT_EQ(platform->secondary().initializeCalls(), 1);
  EXPECT_FALSE(config().smallBanner);
  EXPECT_FALSE(config().InterstitialAd);
  EXPECT_TRUE(platform->primary().loadLog().empty());
  EXPECT_TRUE(log.contains("the ad requests wait for the consent answer"));
  // The answer must be stored before ConsentAnswered() is called, because the requests go out
  // within that call. 2 is a refusal, and it releases them just as a consent would.
  Prefs::setInt("Privacy", 2);
  starter().ConsentAnswered();
  EXPECT_TRUE(config().smallBanner && config().InterstitialAd);
}

TEST_F(AdKitTest, ASecondInitAdsAfterCompletionWritesOneDebugLineAndDoesNothingElse) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  // Lets what is left of the start-up settle, since the capture below must hold exactly one line.
  frames(5);
  PrimaryInterstitial* inter = config().InterstitialAd.get();
  const int loads = platform->primary().loadsStarted();
  LogCapture log;
  starter().InitAds();
  frames(40);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].message, "isAdsInit: True");
  EXPECT_EQ(log.lines()[0].level, LogLevel::Debug);
  EXPECT_EQ(platform->primary().initializeCalls(), 1);
  EXPECT_EQ(platform->secondary().initializeCalls(), 1);
  // Equal load counts and the same interstitial pointer show that the ads already loaded were left
  // alone.
  EXPECT_EQ(platform->primary().loadsStarted(), loads);
  EXPECT_EQ(config().InterstitialAd.get(), inter);
}

TEST_F(AdKitTest, UntilCompletionEachInitAdsStartsAgainAndReplacesTheAds) {
  AdSimConfig sim = AdSimConfig::forTests();
  // Keeps isAdsInit false, so the second InitAds is not cut short as it is after completion.
  sim.primary.initCompletes = false;
  platform->setSim(sim);
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  starter().InitAds();
  frames(30);
  // Kept only to compare addresses: the second InitAds destroys this banner, so the pointer must
  // not be followed after that.
  PrimaryBanner* firstSmall = config().smallBanner.get();
  ASSERT_NE(firstSmall, nullptr);
  starter().InitAds();
  frames(30);
  EXPECT_EQ(platform->primary().initializeCalls(), 2);
  EXPECT_NE(config().smallBanner.get(), firstSmall);
  // Two rounds of four banners would leave eight if the replaced ones were not destroyed.
  EXPECT_EQ(platform->primary().banners().size(), 4u) << "each request destroys the banner it replaces";
}

TEST_F(AdKitTest, AClosedInterstitialIsReplacedByAFreshOne) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  PrimaryInterstitial* first = config().InterstitialAd.get();
  // Shown directly on the ad, without the controller, so the replacement has to come from the
  // handlers attached when the ad was requested.
  first->show();
  ASSERT_TRUE(until([&] { return platform->fullScreenAdShowing(); }));
  ASSERT_TRUE(until([&] { return platform->pressClose().empty(); }));
  // From the close on, `first` serves only as an address to compare with, as the ad behind it is
  // replaced.
  ASSERT_TRUE(until([&] { return config().InterstitialAd.get() != first; }));
  EXPECT_TRUE(until([&] { return config().InterstitialAd->isLoaded(); }));
  EXPECT_EQ(platform->primary().interstitials().size(), 1u);
}

TEST_F(AdKitTest, EveryRequestCarriesTheStoredConsentAnswerToBothNetworks) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  Prefs::setInt("Privacy", 2);
  EXPECT_EQ(consentRequest().keywords, std::vector<std::string>{"consent:false"});
  // The second call must already carry the new answer: each request reads the stored value afresh,
  // so a changed answer needs no restart.
  Prefs::setInt("Privacy", 1);
  EXPECT_EQ(consentRequest().keywords, std::vector<std::string>{"consent:true"});
  starter().InitAds();
  EXPECT_EQ(platform->secondary().metadataValue("gdpr", "consent"), "true")
      << "the secondary network hears the answer as it starts";
}

}  // namespace
}  // namespace tr::test
