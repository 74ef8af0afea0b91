// RewardedVideoManager through the simulated networks: the network order,
// the report of a watched video with its kind (the kit pays nothing
// itself), secondary videos that are skipped or fail, only its own show
// reported (not an interstitial, not the controller's video, not the
// placement named after the show started), the game released at every end,
// the replacement ad after every closed video, and listeners attached once
// per ad.
#include "rewarded_fixture.h"
#include "state/game_session.h"

#include <vector>

#include "ads/core/AdKitEvents.h"
#include "platform/audio/audio_source.h"

namespace tr::test {
namespace {

class ManagerTest : public RewardedFixture {
 protected:
  // The manager's next video, from the primary network, watched to its end:
  // the `n`th reward of the test is reported.
  void watchTheNextPrimaryVideo(int n) {
    SCOPED_TRACE("video " + std::to_string(n));
    seconds(0.3);  // the replacement loads
    ASSERT_TRUE(managersAd() && managersAd()->isLoaded());
    manager()->ShowAd();
    t.frames(2);
    ASSERT_EQ(showing(), "primary");
    watchToTheEnd();
    EXPECT_EQ(earned.size(), size_t(n));
  }
};

struct OrderCase {
  std::string order;
  bool primaryReady, secondaryReady;
  std::string shows;  // "primary", "secondary" or ""
};

class ManagerOrderTest : public ManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ManagerOrderTest, ShowsTheFirstReadyNetworkOfTheOrder) {
  const OrderCase& c = GetParam();
  ads().setSim(simFilling(c.primaryReady, c.secondaryReady));
  load(c.order);
  start();
  ASSERT_EQ(managersAd() && managersAd()->isLoaded(), c.primaryReady);
  ASSERT_EQ(ads().secondary().isReady(kRewardedPlacement), c.secondaryReady);
  EXPECT_EQ(manager()->IsVideoReady(), !c.shows.empty());

  manager()->ShowAd();
  EXPECT_EQ(GameSession::current().isRewarded, !c.shows.empty()) << "pending only while a show of its own runs";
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

class ManagerGrantTest : public ManagerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ManagerGrantTest, AWatchedVideoReportsItsKindAndPaysNothingItself) {
  load("AZ");
  start();
  Prefs::setInt(keys::Coins, 40);
  Prefs::setString(keys::Reward, GetParam() == "Car" ? "cash" : "Car");
  int grants = 0;
  manager()->OnRewardGranted.addListener([&] { ++grants; });
  // The game hears of the reward, with the kind it asked for, through the
  // kit's typed event; the kind stored above is a record the kit never reads.
  AdKitEvents::current().rewardEarned.add([&](const std::string&) {
    EXPECT_EQ(grants, 0) << "the game's part runs before the scenes' listeners";
  });
  manager()->ShowAd(GetParam());
  t.frames(2);
  ASSERT_EQ(showing(), "primary");
  EXPECT_EQ(coins(), 40) << "nothing before the video is watched";
  EXPECT_TRUE(earned.empty());
  watchToTheEnd();
  EXPECT_EQ(coins(), 40) << "the game pays what its button announced, not the kit";
  EXPECT_FALSE(GameSession::current().isRewarded);
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(earned, std::vector<std::string>{GetParam()});
  // The level's part is not the manager's.
  EXPECT_EQ(Prefs::getInt(keys::LevelSkipped), 0);
  EXPECT_EQ(Prefs::getInt(keys::DoubleReward), 0);
  EXPECT_EQ(Prefs::getInt(keys::TimeAdd), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManagerGrantTest,
                         ::testing::Values("cash", "skip", "double", "time", "", "mode", "Car"));

TEST_F(ManagerTest, ASkippedPrimaryVideoPaysNothingAndAFreshAdReplacesIt) {
  load("AZ");
  start();
  PrimaryRewarded* first = managersAd();
  manager()->ShowAd();
  t.frames(2);
  skip();
  EXPECT_EQ(showing(), "") << "skip ends and closes it";
  EXPECT_TRUE(earned.empty());
  EXPECT_FALSE(GameSession::current().isRewarded) << "a skipped show ends: nothing is left pending";
  EXPECT_GT(t.engine->time().timeScale(), 0.f) << "and the game goes on";
  EXPECT_NE(managersAd(), first) << "a closed video is replaced";
}

TEST_F(ManagerTest, SkippedAndFailedSecondaryVideosReportNothingAndEndTheShow) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  load("ZA");
  start();

  manager()->ShowAd("Car");
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  skip();
  t.frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_TRUE(earned.empty()) << "skipped";
  EXPECT_FALSE(GameSession::current().isRewarded);
  EXPECT_GT(t.engine->time().timeScale(), 0.f);
  EXPECT_FALSE(log.contains("The ad did not finish due to an error."));
  // A report of its placement now, with no show of its own running, is
  // another component's video: nothing is reported to the game.
  manager()->onPlacementFinish(kRewardedPlacement, SecondaryShowResult::Finished);
  EXPECT_TRUE(earned.empty()) << "the skipped show is over";

  // A show the network fails.
  seconds(0.5);
  manager()->ShowAd("cash");
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  manager()->onPlacementFinish(kRewardedPlacement, SecondaryShowResult::Failed);
  EXPECT_TRUE(earned.empty()) << "failed";
  EXPECT_FALSE(GameSession::current().isRewarded);
  EXPECT_TRUE(log.contains("The ad did not finish due to an error.", LogLevel::Warning));
  skip();
}

TEST_F(ManagerTest, AFailingSecondaryShowWarnsAndPaysNothing) {
  AdSimConfig sim = simFilling(false, true);
  sim.secondary.showFails = AdFillRule::all();
  ads().setSim(sim);
  load("ZA");
  start();
  manager()->ShowAd();
  seconds(1);
  EXPECT_TRUE(earned.empty());
  EXPECT_FALSE(GameSession::current().isRewarded);
  EXPECT_GT(t.engine->time().timeScale(), 0.f) << "a show that never ran leaves the game going";
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(log.contains("The ad did not finish due to an error.", LogLevel::Warning));
}

TEST_F(ManagerTest, AWatchedSecondaryVideoPaysOnce) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  load("AZ");
  start();
  manager()->ShowAd();
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  watchToTheEnd();
  EXPECT_EQ(earned.size(), 1u);
  EXPECT_FALSE(GameSession::current().isRewarded);
  manager()->onPlacementFinish(kRewardedPlacement, SecondaryShowResult::Finished);
  EXPECT_EQ(earned.size(), 1u) << "one show grants once";
}

TEST_F(ManagerTest, AnInterstitialPlacementThatFinishesPaysNoPendingReward) {
  AdSimConfig sim = simFilling(false, true);
  sim.secondary.fill = AdFillRule::only({kVideoPlacement});
  ads().setSim(sim);
  load("AZ");
  start();
  manager()->ShowAd();  // nothing ready: nothing shows, nothing is pending
  t.frames(2);
  EXPECT_EQ(showing(), "");
  EXPECT_FALSE(GameSession::current().isRewarded);
  ASSERT_TRUE(ads().secondary().isReady(kVideoPlacement));
  ads().secondary().show(kVideoPlacement);  // a level interstitial, watched to its end
  t.frames(2);
  watchToTheEnd();
  EXPECT_TRUE(earned.empty()) << "the player watched no rewarded video";
}

TEST_F(ManagerTest, SecondAndLaterPrimaryVideosGrantLikeTheFirst) {
  load("AZ");
  start();
  for (int video = 1; video <= 3; ++video) ASSERT_NO_FATAL_FAILURE(watchTheNextPrimaryVideo(video));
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
  for (int video = 1; video <= 2; ++video) ASSERT_NO_FATAL_FAILURE(watchTheNextPrimaryVideo(video));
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

TEST_F(ManagerTest, ARemoteChangeOfThePlacementMidVideoStillPaysOnceAndReleasesTheGame) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  load("ZA");
  start();
  manager()->ShowAd("cash");
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  EXPECT_EQ(t.engine->time().timeScale(), 0.f);
  config()->zorvoRewardedID = "rewardedVideoFromTheServer";  // the remote settings report mid-video
  watchToTheEnd();
  EXPECT_EQ(earned, std::vector<std::string>{"cash"}) << "the show settles on the placement it started on";
  EXPECT_GT(t.engine->time().timeScale(), 0.f) << "the game is given back";
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(GameSession::current().isRewarded);
}

TEST_F(ManagerTest, AfterASkippedShowTheControllersVideoOnTheSamePlacementIsNotTheManagers) {
  ads().setSim(simFilling(false, true));  // the secondary network alone fills
  load("ZA");
  start();
  manager()->ShowAd("Car");
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  skip();
  seconds(0.5);
  controller()->ShowRewardedVideo("cash");  // the video offer, on the same placement
  t.frames(2);
  ASSERT_EQ(showing(), "secondary");
  watchToTheEnd();
  EXPECT_TRUE(earned.empty()) << "the manager started no show that ran to its end";
}

TEST_F(ManagerTest, ASecondRequestWhileItsVideoPlaysShowsNothingMore) {
  load("AZ");
  start();
  manager()->ShowAd("cash");
  t.frames(2);
  ASSERT_EQ(showing(), "primary");
  manager()->ShowAd("skip");
  watchToTheEnd();
  EXPECT_EQ(earned, std::vector<std::string>{"cash"}) << "the kind of the show on screen";
}

}  // namespace
}  // namespace tr::test
