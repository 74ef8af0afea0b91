// A new player's first start through the real scenes (loading screen, home
// screen, PLAY, the menu's consent question) with both simulated networks:
// until the question is answered no ad is requested and none shows; the
// answer, either one, brings the requests at once, each carrying it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/core/AdsDataManager.h"
#include "ads/core/GDPRCompliance.h"
#include "menu/menu_fixture.h"
#include "platform/ads/ad_platform.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"
#include "platform/core/log.h"

namespace tr::test {
namespace {

struct Answer {
  const char* name;
  const char* button;   // on the consent card
  int privacy;          // stored afterwards
  const char* consent;  // what every request then carries
};

class FirstStart : public RealScenes, public ::testing::WithParamInterface<Answer> {
 protected:
  FirstStart() { consentOnRecord = false; }
  void SetUp() override {
    RealScenes::SetUp();
    AdPlatformOptions ao;
    ao.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*engine, ao);
  }
  // Nothing of an ad so far: no request to either network, no banner or
  // full-screen ad on screen.
  void expectNoAd(const LogCapture& log, const char* when) {
    for (const LogLine& l : log.lines())
      EXPECT_EQ(l.message.find("is Requested"), std::string::npos) << when << ": " << l.context << ": " << l.message;
    EXPECT_TRUE(ads->primary().loadLog().empty()) << when;
    for (auto& b : ads->primary().banners()) EXPECT_FALSE(b && b->isVisible()) << when;
    EXPECT_FALSE(ads->fullScreenAdShowing()) << when;
    EXPECT_FALSE(ads->secondary().isShowing()) << when;
  }

  AdPlatform* ads = nullptr;
};

TEST_P(FirstStart, NoAdIsRequestedBeforeTheAnswerAndAllFollowIt) {
  const Answer& a = GetParam();
  LogCapture log;
  ASSERT_TRUE(engine->scenes().loadNow(0));
  seconds(3.5);  // the loading screen, then the home screen
  ASSERT_EQ(UiSystem::pressPath("Canvas/HomePanel/Play"), "");
  seconds(0.5);
  ASSERT_NE(GDPRCompliance::Instance.get(), nullptr) << "the menu scene is up";
  ASSERT_TRUE(shown("Canvas/ConsentPanel")) << "a first start asks";
  EXPECT_GE(ads->secondary().initializeCalls(), 1) << "the networks may start";
  seconds(3);  // well past the old 0.5 s request delay
  ASSERT_NO_FATAL_FAILURE(expectNoAd(log, "before the answer"));
  ASSERT_TRUE(shown("Canvas/ConsentPanel"));

  ASSERT_EQ(UiSystem::pressPath(std::string("Canvas/ConsentPanel/Card/") + a.button), "");
  frames(1);
  EXPECT_EQ(prefs().getInt("Privacy"), a.privacy);
  EXPECT_FALSE(shown("Canvas/ConsentPanel"));
  EXPECT_TRUE(shown("Canvas/HomePanel")) << "the player plays, whatever the answer";
  EXPECT_TRUE(log.contains("SmallBanner is Requested")) << "the requests follow at once";
  EXPECT_TRUE(log.contains("Inter is Requested"));
  AdsDataManager* d = AdsDataManager::Instance.get();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->smallBanner && d->mediumBanner && d->largeBanner && d->adaptiveBanner && d->InterstitialAd);
  const auto& loads = ads->primary().loadLog();
  ASSERT_FALSE(loads.empty());
  for (const auto& l : loads)
    EXPECT_NE(std::find(l.keywords.begin(), l.keywords.end(), std::string("consent:") + a.consent), l.keywords.end())
        << l.adUnitId;
  EXPECT_EQ(ads->secondary().metadataValue("gdpr", "consent"), a.consent);

  // The next start remembers the answer: no question, the requests at once.
  LogCapture again;
  ASSERT_NO_FATAL_FAILURE(open("garage"));
  frames(1);
  EXPECT_FALSE(shown("Canvas/ConsentPanel"));
  EXPECT_TRUE(shown("Canvas/HomePanel"));
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstStart,
                         ::testing::Values(Answer{"Accept", "Accept", 1, "true"},
                                           Answer{"Decline", "Decline", 2, "false"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tr::test
