// RewardedVideoController and RewardVideoAds through the simulated
// networks: the stored kind, the order, the seven events, AdFinished by
// kind and result; the minimal player's loads and log lines.
#include "ads/rewarded/RewardVideoAds.h"
#include "state/game_session.h"
#include "rewarded_fixture.h"

namespace tr::test {
namespace {

// Drives the two players through a simulated scene and checks what they show, raise and store. A
// test picks which networks fill, calls load to build the scene with its network order, then start
// to begin ad requests, and finally asks for a show and runs frames until it appears. The counters
// in raised are filled by listeners, so countEvents has to run after load, when the controller
// exists, and before any event the test wants counted. The parameterized classes further down
// reuse this fixture with tables of orders and of finish results.
class ControllerTest : public RewardedFixture {
 protected:
  // Counts every raise of the controller's events, by name.
  void countEvents() {
    // The table holds addresses of the controller's own event members, so one loop can attach a
    // listener to them under a readable name.
    RewardedVideoController* c = controller();
    std::vector<std::pair<const char*, Event*>> events = {
        {"loaded", &c->OnAdLoadedEvent},      {"failedToLoad", &c->OnAdFailedToLoadEvent},
        {"opening", &c->OnAdOpeningEvent},    {"failedToShow", &c->OnAdFailedToShowEvent},
        {"earned", &c->OnUserEarnedRewardEvent}, {"closed", &c->OnAdClosedEvent}};
    for (auto& [name, e] : events) {
      // The lambda needs its own copy of the name: C++17 does not let a lambda capture a
      // structured binding, and the string also serves as the map key.
      std::string n = name;
      e->addListener([this, n] { ++raised[n]; });
    }
  }
  // Reading a name that was never raised through operator[] inserts it with 0, so the expectations
  // need no check for a missing key.
  std::map<std::string, int> raised;
};

TEST_F(ControllerTest, WithVideosOffTheKindIsStoredAndNothingShows) {
  load("AZ", /*videosOn=*/false);
  start();
  EXPECT_FALSE(controller()->whichAd) << "no request when it first runs";
  controller()->ShowRewardedVideo("level");
  t.frames(2);
  EXPECT_EQ(Prefs::getString(keys::Rewarded), "level");
  EXPECT_EQ(showing(), "");
  // The request is not left pending here, unlike a request with videos on and a known order, which
  // stays pending even when no network is ready.
  EXPECT_FALSE(controller()->isReward);
  EXPECT_FALSE(controller()->IsVideoReady());
}

TEST_F(ControllerTest, ItsOwnAdRaisesTheEventsOfAWatchedVideoAndGrantsNothing) {
  load("AZ");
  // Attached before start, because the first request is made there and its loaded event would
  // otherwise be missed.
  countEvents();
  start();
  EXPECT_EQ(raised["loaded"], 1) << "requested when it first runs";
  ASSERT_TRUE(controller()->whichAd && controller()->whichAd->isLoaded());
  // The pointers are compared to show that controller and manager do not share one ad; a show by
  // one therefore does not use up the other's.
  EXPECT_NE(controller()->whichAd.get(), managersAd()) << "an ad of its own";
  controller()->ShowRewardedVideo("cash");
  EXPECT_TRUE(controller()->isReward);
  t.frames(2);
  EXPECT_EQ(showing(), "primary");
  EXPECT_EQ(raised["opening"], 1);
  watchToTheEnd();
  EXPECT_EQ(raised["earned"], 1);
  EXPECT_EQ(raised["closed"], 1);
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(GameSession::current().isRewarded);
}

// One row: a network order, which networks fill, what must be on screen two frames after the
// request, and whether the request is then pending.
struct ControllerOrderCase {
  std::string order;
  bool primaryReady, secondaryReady;
  std::string shows;
  bool pending;  // isReward afterwards
};

// WithParamInterface is mixed in instead of TestWithParam, since the fixture already brings in the
// testing::Test base and a second one would be ambiguous.
class ControllerOrderTest : public ControllerTest, public ::testing::WithParamInterface<ControllerOrderCase> {};

TEST_P(ControllerOrderTest, ShowsTheFirstReadyNetworkOfTheOrder) {
  const ControllerOrderCase& c = GetParam();
  // The simulation is set before load and start so that the very first requests already meet the
  // chosen fill.
  ads().setSim(simFilling(c.primaryReady, c.secondaryReady));
  load(c.order);
  start();
  controller()->ShowRewardedVideo("model");
  t.frames(2);
  EXPECT_EQ(showing(), c.shows);
  EXPECT_EQ(controller()->isReward, c.pending);
}

// AZ tries the primary network first and ZA the secondary, each falling back to the other: AZ with
// only the secondary ready shows the secondary. The match is exact, so an empty order or za shows
// nothing and leaves nothing pending, even with both networks ready.
INSTANTIATE_TEST_SUITE_P(
    Orders, ControllerOrderTest,
    ::testing::Values(ControllerOrderCase{"AZ", true, true, "primary", true},
                      ControllerOrderCase{"AZ", false, true, "secondary", true},
                      ControllerOrderCase{"AZ", false, false, "", true},
                      ControllerOrderCase{"ZA", true, true, "secondary", true},
                      ControllerOrderCase{"ZA", true, false, "primary", true},
                      ControllerOrderCase{"ZA", false, false, "", true},
                      ControllerOrderCase{"", true, true, "", false},
                      ControllerOrderCase{"za", true, true, "", false}));

TEST_F(ControllerTest, AWatchedSecondaryVideoEndsThePendingRequestAndCountsAsEarned) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  load("ZA");
  countEvents();
  start();
  // The kind matters: cash is one that AdFinished accepts, so the finish can clear isReward; a
  // kind it does not know would leave the request pending.
  controller()->ShowRewardedVideo("cash");
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  watchToTheEnd();
  EXPECT_FALSE(controller()->isReward);
  EXPECT_EQ(raised["earned"], 1);
  EXPECT_EQ(coins(), 0) << "the controller grants nothing itself";
}

struct FinishCase {
  std::string kind;
  SecondaryShowResult result;
  bool stillPending;
  int earned;
};

class AdFinishedTest : public ControllerTest, public ::testing::WithParamInterface<FinishCase> {};

// No show is run. The pending flag and the stored kind are set by hand, which leaves AdFinished to
// decide from those two and the result alone.
TEST_P(AdFinishedTest, EndsOnlyARequestOfAKnownKind) {
  const FinishCase& c = GetParam();
  load("AZ");
  countEvents();
  controller()->isReward = true;
  Prefs::setString(keys::Rewarded, c.kind);
  controller()->AdFinished(c.result);
  EXPECT_EQ(controller()->isReward, c.stillPending);
  EXPECT_EQ(raised["earned"], c.earned);
}

// A known kind ends the request whatever the result, but only Finished counts as earned: double
// with Skipped clears the flag and raises nothing. Unknown kinds, including the empty one and Cash
// with a capital, stay pending even when Finished.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdFinishedTest,
    ::testing::Values(FinishCase{"cash", SecondaryShowResult::Finished, false, 1},
                      FinishCase{"levelrespawn", SecondaryShowResult::Finished, false, 1},
                      FinishCase{"double", SecondaryShowResult::Skipped, false, 0},
                      FinishCase{"timer", SecondaryShowResult::Failed, false, 0},
                      FinishCase{"Car", SecondaryShowResult::Finished, true, 0},
                      FinishCase{"skip", SecondaryShowResult::Finished, true, 0},
                      FinishCase{"", SecondaryShowResult::Finished, true, 0},
                      FinishCase{"Cash", SecondaryShowResult::Finished, true, 0}));

TEST_F(ControllerTest, BeforeItsFirstRequestTheOrderZAShowsOnlyTheSecondary) {
  load("ZA", /*videosOn=*/false);
  start();
  // Turning the switch on after start leaves the controller without a primary ad of its own, which
  // is the state both shows below depend on.
  config()->RewardedAdsOnOff = true;  // switched on after it first ran
  // Drops earlier messages so that the error checked at the end can only come from the shows
  // below.
  log.clear();
  controller()->ShowRewardedVideo("mode");
  t.frames(2);
  EXPECT_EQ(showing(), "secondary");
  watchToTheEnd();
  config()->RewardedAds = "AZ";
  controller()->ShowRewardedVideo("mode");
  t.frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_TRUE(log.contains("no rewarded ad", LogLevel::Error));
}

TEST_F(ControllerTest, RewardVideoAdsLoadsShowsAndReloadsAfterAClose) {
  // The extra object puts a RewardVideoAds into the scene with its own unit id, to be told apart
  // from the configured one.
  load("AZ", true,
       nlohmann::json::array({{{"name", "Player"},
                               {"components", {{{"type", "RewardVideoAds"}, {"RewardVideoId", "tra-unit:own"}}}}}}));
  RewardVideoAds* player = t.world().findObjectOfType<RewardVideoAds>();
  ASSERT_TRUE(player);
  seconds(0.3);
  ASSERT_TRUE(player->MyrewardVideoAd);
  EXPECT_EQ(player->MyrewardVideoAd->adUnitId(), "tra-unit:own");
  EXPECT_EQ(log.count("Rewarded Video ad loaded successfully"), 1);
  player->ShowRewardVideo();
  t.frames(2);
  EXPECT_EQ(showing(), "primary");
  watchToTheEnd();
  EXPECT_EQ(log.count("Rewarded video has closed"), 1);
  // Gives the replacement request time to finish; the load message then stands at 2, one for the
  // first ad and one for the reload.
  seconds(0.3);
  EXPECT_TRUE(player->MyrewardVideoAd->isLoaded()) << "loaded again after the close";
  EXPECT_EQ(log.count("Rewarded Video ad loaded successfully"), 2);
  EXPECT_EQ(coins(), 0);
}

TEST_F(ControllerTest, RewardVideoAdsAskedBeforeItsAdLoadedStartsALoad) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  // No RewardVideoId is given here, so the component has to fall back to the configuration.
  load("AZ", true, nlohmann::json::array({{{"name", "Player"}, {"components", {{{"type", "RewardVideoAds"}}}}}}));
  RewardVideoAds* player = t.world().findObjectOfType<RewardVideoAds>();
  ASSERT_TRUE(player && player->MyrewardVideoAd);
  EXPECT_EQ(player->RewardVideoId, config()->admobRewardedTestId) << "the configuration's test unit";
  seconds(0.3);
  // Taken after the first load has had time to fail, so the difference of one below belongs to
  // ShowRewardVideo alone.
  int loads = ads().primary().loadsStarted();
  player->ShowRewardVideo();
  t.frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_EQ(ads().primary().loadsStarted(), loads + 1);
}

}  // namespace
}  // namespace tr::test
