// The pace of full-screen ads over a scripted session: the cool-down after a
// full-screen ad closes (network or cross-promotion interstitials, rewarded
// videos too), 0 meaning every time; and what each consent answer allows.
#include "ad_kit_fixture.h"
#include "state/game_session.h"
#include "ads/core/AdPace.h"
#include "ads/core/Consent.h"
#include "platform/ads/primary_network.h"
#include "platform/prefs/prefs.h"

namespace tr::test {
namespace {

// Drives one placement at a time against a paced kit: loadPaced() starts it, shows() fires a
// placement and tells whether an ad came up, closeIt() ends that ad and waits for the next one to
// load. Cool-downs are measured in frames run, not in real time.
class AdPaceTest : public AdKitTest {
 protected:
  // Both placements are set to "A", so either one can stand in for the other, and the cool-down is
  // seen to hold across placements. AdPace is added by hand because the scene written by loadKit()
  // has none.
  void loadPaced(int cooldown) {
    nlohmann::json cfg = fullConfig();
    cfg["FailAds"] = "A";
    cfg["FailAdsOnOff"] = true;
    cfg["CompleteAds"] = "A";
    cfg["CompleteAdsOnOff"] = true;
    cfg["InterstitialCooldownSeconds"] = cooldown;
    ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
    config().gameObject().addComponent<AdPace>();
    ASSERT_NE(livePace(), nullptr);
    ASSERT_NO_FATAL_FAILURE(startAndLoad());
  }
  // Closes the ad on screen as a player would, once its close is there.
  void closeIt() {
    ASSERT_TRUE(until([&] { return platform->pressClose().empty(); }));
    frames(1);
    ASSERT_FALSE(platform->fullScreenAdShowing());
    // Without this wait a later shows() could fail for want of a loaded ad and pass for a
    // cool-down refusal. The handle may be empty between two ads, hence the null check.
    ASSERT_TRUE(until([&] {
      PrimaryInterstitial* i = config().InterstitialAd.get();
      return i && i->isLoaded();
    })) << "the next interstitial loads";
  }
  bool shows(void (AdsController::*placement)()) {
    (controller().*placement)();
    frames(1);
    return platform->fullScreenAdShowing();
  }
  // Counts a frame as 0.02 s; adding 0.5 rounds to the nearest frame, so 1.5 s gives 75 frames.
  void seconds(double s) { frames(int(s / 0.02 + 0.5)); }
};

TEST_F(AdPaceTest, NoInterstitialWithinTheCooldownOfTheLastClose) {
  ASSERT_NO_FATAL_FAILURE(loadPaced(30));
  LogCapture log;
  ASSERT_TRUE(shows(&AdsController::ShowFailAds)) << "the first of the session shows";
  ASSERT_NO_FATAL_FAILURE(closeIt());
  seconds(10);
  EXPECT_FALSE(shows(&AdsController::ShowCompleteAds)) << "10 s after a close";
  EXPECT_TRUE(log.contains("within the 30 s cool-down"));
  // The refused attempt at 10 s must not restart the count: 10 + 19 is still under 30, and 1.5
  // more passes it.
  seconds(19);
  EXPECT_FALSE(shows(&AdsController::ShowFailAds)) << "29 s after the close";
  seconds(1.5);
  EXPECT_TRUE(shows(&AdsController::ShowCompleteAds)) << "past the cool-down";
  ASSERT_NO_FATAL_FAILURE(closeIt());
  // A rewarded video counts as a full-screen ad too.
  seconds(31);
  // The video is shown straight on the network, without the controller. The 31 s before it outlast
  // the interstitial's own cool-down, so only the video's close can cause the refusal below.
  auto video = platform->primary().createRewarded("tra-unit:rewarded");
  video->load();
  ASSERT_TRUE(until([&] { return video->isLoaded(); }));
  video->show();
  frames(1);
  ASSERT_TRUE(until([&] { return platform->pressClose().empty(); }, 10));
  frames(2);
  EXPECT_FALSE(shows(&AdsController::ShowFailAds)) << "just after a rewarded video";
}

TEST_F(AdPaceTest, ZeroShowsOneEveryTime) {
  ASSERT_NO_FATAL_FAILURE(loadPaced(0));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(shows(i % 2 ? &AdsController::ShowCompleteAds : &AdsController::ShowFailAds)) << i;
    ASSERT_NO_FATAL_FAILURE(closeIt());
  }
}

TEST_F(AdPaceTest, NothingMoreWhileAFullScreenAdStands) {
  // With a cool-down of 0, only the ad on screen can be the reason for refusing the second
  // placement.
  ASSERT_NO_FATAL_FAILURE(loadPaced(0));
  ASSERT_TRUE(shows(&AdsController::ShowFailAds));
  LogCapture log;
  controller().ShowCompleteAds();
  frames(1);
  EXPECT_TRUE(log.contains("another full-screen ad stands"));
  EXPECT_EQ(platform->primary().interstitials().size(), 1u);
}

// What each consent answer allows: requests, interstitials, and the answer
// the requests carry.
struct ConsentRow {
  const char* name;
  int privacy;
  bool requests;
  bool shows;
  // Compared only for requests that were made, so the empty value in the rows without requests is
  // never looked at.
  const char* keyword;
};

class ConsentAllows : public AdPaceTest, public ::testing::WithParamInterface<ConsentRow> {};

TEST_P(ConsentAllows, RequestsShowsAndCarries) {
  const ConsentRow& r = GetParam();
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  Prefs::setInt("Privacy", r.privacy);
  starter().InitAds();
  // Completion is awaited in every row, so an empty load log means the requests were held back,
  // not that the network had not started.
  ASSERT_TRUE(until([] { return GameSession::current().isAdsInit; }));
  frames(30);
  EXPECT_EQ(!platform->primary().loadLog().empty(), r.requests);
  for (const auto& l : platform->primary().loadLog())
    EXPECT_EQ(l.keywords, std::vector<std::string>{r.keyword}) << l.adUnitId;
  config().FailAds = "AZ";
  config().FailAdsOnOff = true;
  controller().ShowFailAds();
  frames(1);
  EXPECT_EQ(platform->fullScreenAdShowing(), r.shows);
}

// A declined answer still allows requests and ads and changes only the keyword. A stored 7 is
// handled like 0. The names become test name suffixes, so they must stay plain alphanumeric words.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentAllows,
                         ::testing::Values(ConsentRow{"Unanswered", 0, false, false, ""},
                                           ConsentRow{"Given", 1, true, true, "consent:true"},
                                           ConsentRow{"Declined", 2, true, true, "consent:false"},
                                           ConsentRow{"UnknownIsUnanswered", 7, false, false, ""}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tr::test
