// RewardedVideoManager through the simulated networks: the network order,
// the grant by reward kind, secondary videos that are skipped or fail, the
// rewarded placement as the only secondary one that pays, the replacement
// ad after every closed video, and listeners attached once per ad.
#include "rewarded_fixture.h"
#include "state/game_session.h"

#include <vector>

#include "ads/core/AdKitEvents.h"

namespace tr::test {
namespace {

class ManagerTest : public RewardedFixture {};

struct OrderCase {
  std::string order;
  bool primaryReady, secondaryReady;
  std::string shows;  // "primary", "secondary" or ""
};

class ManagerOrderTest : public ManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ManagerOrderTest, ShowsTheFirstReadyNetworkOfTheOrder) {
  const OrderCase& c = GetParam();
  // A network that has nothing fills nothing from the start.
  AdSimConfig sim = AdSimConfig::forTests();
  if (!c.primaryReady) sim.primary.fill = AdFillRule::none();
  if (!c.secondaryReady) sim.secondary.fill = AdFillRule::none();
  ads().setSim(sim);
  load(c.order);
  start();
  ASSERT_EQ(managersAd() && managersAd()->isLoaded(), c.primaryReady);
  ASSERT_EQ(ads().secondary().isReady(kRewardedPlacement), c.secondaryReady);
  EXPECT_EQ(manager()->IsVideoReady(), !c.shows.empty());

  manager()->ShowAd();
  EXPECT_TRUE(GameSession::current().isRewarded) << "set whatever is shown";
  t.frames(2);
  EXPECT_EQ(showing(), c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ManagerOrderTest,
    ::testing::Values(OrderCase{"AZ", true, true, "primary"}, OrderCase{"AZ", false, true, "secondary"},
                      OrderCase{"AZ", true, false, "primary"}, OrderCase{"AZ", false, false, ""},
                      OrderCase{"ZA", true, true, "secondary"}, OrderCase{"ZA", true, false, "primary"},
                      OrderCase{"ZA", false, true, "secondary"}, OrderCase{"ZA", false, false, ""},
                      OrderCase{"", true, true, ""}, OrderCase{"az", true, true, ""},
                      OrderCase{"ZZ", true, true, ""}));

struct GrantCase {
  std::string kind;
  int coins;
};

class ManagerGrantTest : public ManagerTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(ManagerGrantTest, AWatchedVideoPays500WhateverTheKind) {
  load("AZ");
  start();
  Prefs::setInt(keys::Coins, 40);
  Prefs::setString(keys::Reward, GetParam().kind == "Car" ? "cash" : "Car");
  int grants = 0;
  manager()->OnRewardGranted.addListener([&] { ++grants; });
  // The game hears of the reward, with the kind it asked for, through the
  // kit's typed event; the kind stored above is a record the kit never reads.
  std::vector<std::string> earned;
  AdKitEvents::current().rewardEarned.add([&](const std::string& kind) {
    earned.push_back(kind);
    EXPECT_EQ(grants, 0) << "the game's part runs before the scenes' listeners";
  });
  manager()->ShowAd(GetParam().kind);
  t.frames(2);
  ASSERT_EQ(showing(), "primary");
  EXPECT_EQ(coins(), 40) << "nothing before the video is watched";
  EXPECT_TRUE(earned.empty());
  watchToTheEnd();
  EXPECT_EQ(coins(), 40 + GetParam().coins);
  EXPECT_FALSE(GameSession::current().isRewarded);
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(earned, std::vector<std::string>{GetParam().kind});
  // The level's part is not the manager's.
  EXPECT_EQ(Prefs::getInt(keys::LevelSkipped), 0);
  EXPECT_EQ(Prefs::getInt(keys::DoubleReward), 0);
  EXPECT_EQ(Prefs::getInt(keys::TimeAdd), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManagerGrantTest,
                         ::testing::Values(GrantCase{"cash", 500}, GrantCase{"skip", 500}, GrantCase{"double", 500},
                                           GrantCase{"time", 500}, GrantCase{"", 500}, GrantCase{"mode", 500},
                                           // No garage is live: the coins only.
                                           GrantCase{"Car", 500}));

TEST_F(ManagerTest, ASkippedPrimaryVideoPaysNothingAndAFreshAdReplacesIt) {
  load("AZ");
  start();
  PrimaryRewarded* first = managersAd();
  manager()->ShowAd();
  t.frames(2);
  skip();
  EXPECT_EQ(showing(), "") << "skip ends and closes it";
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(GameSession::current().isRewarded);
  EXPECT_NE(managersAd(), first) << "a closed video is replaced";
}

TEST_F(ManagerTest, SkippedAndFailedSecondaryVideosPayNothingAndLeaveTheRequestPending) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  ads().setSim(sim);
  load("ZA");
  start();
  Prefs::setString(keys::Reward, "cash");

  manager()->ShowAd();
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  skip();
  t.frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_EQ(coins(), 0) << "skipped";
  EXPECT_TRUE(GameSession::current().isRewarded);
  EXPECT_FALSE(log.contains("The ad did not finish due to an error."));

  // A show the network fails.
  manager()->onPlacementFinish(kRewardedPlacement, SecondaryShowResult::Failed);
  EXPECT_EQ(coins(), 0) << "failed";
  EXPECT_TRUE(GameSession::current().isRewarded);
  EXPECT_TRUE(log.contains("The ad did not finish due to an error.", LogLevel::Warning));
}

TEST_F(ManagerTest, AFailingSecondaryShowWarnsAndPaysNothing) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  sim.secondary.showFails = AdFillRule::all();
  ads().setSim(sim);
  load("ZA");
  start();
  manager()->ShowAd();
  seconds(1);
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(GameSession::current().isRewarded);
  EXPECT_TRUE(log.contains("The ad did not finish due to an error.", LogLevel::Warning));
}

TEST_F(ManagerTest, AWatchedSecondaryVideoPaysOnce) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  ads().setSim(sim);
  load("AZ");
  start();
  manager()->ShowAd();
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  watchToTheEnd();
  EXPECT_EQ(coins(), 500);
  EXPECT_FALSE(GameSession::current().isRewarded);
  manager()->onPlacementFinish(kRewardedPlacement, SecondaryShowResult::Finished);
  EXPECT_EQ(coins(), 500) << "one request grants once";
}

TEST_F(ManagerTest, AnInterstitialPlacementThatFinishesPaysNoPendingReward) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  sim.secondary.fill = AdFillRule::only({kVideoPlacement});
  ads().setSim(sim);
  load("AZ");
  start();
  manager()->ShowAd();  // nothing ready: the request stays pending
  t.frames(2);
  EXPECT_EQ(showing(), "");
  ASSERT_TRUE(ads().secondary().isReady(kVideoPlacement));
  ads().secondary().show(kVideoPlacement);  // a level interstitial, watched to its end
  t.frames(2);
  watchToTheEnd();
  EXPECT_EQ(coins(), 0) << "the player watched no rewarded video";
  EXPECT_TRUE(GameSession::current().isRewarded);
}

TEST_F(ManagerTest, SecondAndLaterPrimaryVideosGrantLikeTheFirst) {
  load("AZ");
  start();
  for (int video = 1; video <= 3; ++video) {
    seconds(0.3);  // the replacement loads
    ASSERT_TRUE(managersAd() && managersAd()->isLoaded()) << "video " << video;
    manager()->ShowAd();
    t.frames(2);
    ASSERT_EQ(showing(), "primary") << "video " << video;
    watchToTheEnd();
    EXPECT_EQ(coins(), 500 * video) << "video " << video;
  }
}

TEST_F(ManagerTest, TwoVideosInARowAfterASceneReloadGrantOnceEach) {
  load("AZ");
  start();
  // The start-up scene comes again: its copy of the manager goes, the
  // first stays, and the bootstrap starts rewarded videos once more.
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(2);
  ASSERT_EQ(t.world().findObjectsOfType<RewardedVideoManager>().size(), 1u);
  manager()->StartRewardedVideos();
  manager()->RegisterEvents();  // a second registration on the same ad adds nothing
  seconds(0.3);
  EXPECT_EQ(ads().secondary().listenerCount(), 1u);
  for (int video = 1; video <= 2; ++video) {
    seconds(0.3);
    manager()->ShowAd();
    t.frames(2);
    ASSERT_EQ(showing(), "primary") << "video " << video;
    watchToTheEnd();
    EXPECT_EQ(coins(), 500 * video) << "video " << video;
  }
}

TEST_F(ManagerTest, WithoutAPrimaryAdTheOrderAZShowsNothingAndZAOnlyTheSecondary) {
  for (const char* order : {"AZ", "ZA"}) {
    SCOPED_TRACE(order);
    resetRewardedStatics();
    load(order);
    // The bootstrap never started rewarded videos: only the secondary
    // network is up, with its placement ready.
    ads().secondary().initialize("4000123", true);
    ads().secondary().placementContent(kRewardedPlacement);
    seconds(0.5);
    ASSERT_TRUE(ads().secondary().isReady(kRewardedPlacement));
    log.clear();
    manager()->ShowAd();
    t.frames(2);
    EXPECT_EQ(showing(), std::string(order) == "ZA" ? "secondary" : "");
    EXPECT_EQ(log.contains("no rewarded ad", LogLevel::Error), std::string(order) == "AZ");
    if (!showing().empty()) watchToTheEnd();
  }
}

TEST_F(ManagerTest, ADestroyedManagerLeavesTheSecondaryNetwork) {
  load("AZ");
  start();
  EXPECT_EQ(ads().secondary().listenerCount(), 1u);
  t.world().destroy(manager()->gameObject().ref());
  t.frames(1);
  EXPECT_EQ(ads().secondary().listenerCount(), 0u);
}

}  // namespace
}  // namespace tr::test
