// What a player may skip, on the networks' built-in behaviour: an
// interstitial video offers its skip after 5 s; a rewarded video, on either
// network, has none and runs to its end (its close comes then).
#include "ads_fixture.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"

namespace tr::test {
namespace {

class VideoSkip : public PlatformAdsFixture {
 protected:
  void SetUp() override {
    PlatformAdsFixture::SetUp();
    AdSimConfig sim = AdSimConfig::builtInDefault();
    for (AdNetworkSim* n : {&sim.primary, &sim.secondary}) {
      n->initDelaySeconds = 0;
      n->loadLatencySeconds = 0.1;
    }
    ads->setSim(sim);
    ads->holdAds(true);
  }
  // Runs the ad on screen for `s` seconds and says whether a skip was there
  // all along (`before`) and at the end (`after`).
  void watch(double s, bool& before, bool& after) {
    before = false;
    for (double at = 0; at + 0.1 < s; at += 0.1) {
      runSeconds(0.1);
      before = before || ads->overlay().skipAvailable();
    }
    runSeconds(0.2);
    after = ads->overlay().skipAvailable();
  }
};

TEST_F(VideoSkip, AnInterstitialVideoOffersItsSkipAfterFiveSeconds) {
  SecondaryAdNetwork& net = ads->secondary();
  net.markRewarded("rewarded");
  net.initialize("4000123", false);
  ASSERT_TRUE(runUntil([&] { return net.isReady("video"); }, 2));
  net.show("video");
  t.frames(1);
  ASSERT_TRUE(ads->fullScreenAdShowing());
  bool before, after;
  watch(4.8, before, after);
  EXPECT_FALSE(before) << "no skip in the first 5 s";
  EXPECT_TRUE(after) << "the skip is there after 5 s";
  EXPECT_EQ(ads->pressSkip(), "");
}

TEST_F(VideoSkip, RewardedVideosOfBothNetworksRunToTheirEnd) {
  SecondaryAdNetwork& net = ads->secondary();
  net.markRewarded("rewarded");
  net.initialize("4000123", false);
  ASSERT_TRUE(runUntil([&] { return net.isReady("rewarded"); }, 2));
  net.show("rewarded");
  t.frames(1);
  bool before, after;
  watch(14, before, after);
  EXPECT_FALSE(before || after) << "the secondary rewarded video offers no skip";
  ASSERT_TRUE(runUntil([&] { return ads->pressClose().empty(); }, 3)) << "its close comes at the end";
  t.frames(2);

  auto ad = ads->primary().createRewarded("tra-test:rewarded");
  ad->load();
  ASSERT_TRUE(runUntil([&] { return ad->isLoaded(); }, 2));
  ad->show();
  t.frames(1);
  ASSERT_TRUE(ads->fullScreenAdShowing());
  watch(14, before, after);
  EXPECT_FALSE(before || after) << "the primary rewarded video offers no skip";
}

}  // namespace
}  // namespace tr::test
