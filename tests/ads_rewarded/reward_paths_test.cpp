// Every reward the screens announce, paid once into the balance the screens
// show: one table of reward paths (finish, 2X, skip, an offer step, the
// garage's car video, a skipped car video followed by another video on its
// placement, a placement changed mid-video, balances at the limit), each
// played through the real scenes' panels and the simulated networks as a
// player would. A path reads what
// its screen announced (the complete panel's reward line, a button's
// caption) and the table holds "Coins" to it, then every counter on screen
// to "Coins".
#include <functional>
#include <cctype>
#include <string>

#include "ads/rewarded/RewardedVideoButton.h"
#include "level/GameManager.h"
#include "platform/audio/audio_source.h"
#include "rewarded_fixture.h"
#include "state/game_session.h"
#include "state/CoinBalanceLabel.h"

namespace tr::test {
namespace {

using namespace menu_paths;

const std::string kComplete = "Canvas/LevelCompletePanel";
const std::string kCompleteCard = "Canvas/LevelCompletePanel/Card";
const std::string kHudCoins = "Canvas/HUD/CoinBox/Coins";
const std::string kPanelCoins = "Canvas/LevelCompletePanel/Balance/Coins";

// The last "+N" or "N COINS" figure in a caption ("REWARD  +570", "VIDEO 3\n+200",
// "WATCH VIDEO:\nCAR + 500 COINS"); -1 when it announces none.
int announced(const std::string& caption) {
  int n = -1;
  for (size_t i = caption.find('+'); i != std::string::npos; i = caption.find('+', i + 1)) {
    size_t d = caption.find_first_not_of(' ', i + 1);
    if (d < caption.size() && std::isdigit(static_cast<unsigned char>(caption[d]))) n = std::stoi(caption.substr(d));
  }
  return n;
}

struct Paths;

class RewardPathsTest : public RewardedScenes {
  friend struct Paths;

 protected:
  // The finish reached: fireworks, then the complete panel 2 s later.
  void finishLevel() {
    GameManager::Instance->LevelComplete();
    seconds(2.2);
    clearAds();
    ASSERT_TRUE(shown(kComplete));
  }
  // Presses a reward button and lets its video run to its end;
  // `midVideo` runs while it plays.
  void watch(const std::string& button, const std::function<void()>& midVideo = {}) {
    press(button);
    frames(2);
    ASSERT_NE(showing(), "") << button << ": no video";
    seconds(1.2);
    if (midVideo) midVideo();
    seconds(2);
    EXPECT_EQ(ads->pressClose(), "");
    frames(2);
  }
  // Presses a reward button and skips its video.
  void skipVideo(const std::string& button) {
    press(button);
    frames(2);
    ASSERT_NE(showing(), "") << button << ": no video";
    skipTheVideo();
  }
  // Rewarded videos from the secondary network first, once its placement is ready.
  void secondaryFirst() {
    AdsDataManager* cfg = AdsDataManager::Instance.get();
    ASSERT_TRUE(cfg);
    cfg->RewardedAds = "ZA";
    for (int i = 0; i < 100 && !ads->secondary().isReady(cfg->zorvoRewardedID); ++i) frames(1);
    ASSERT_TRUE(ads->secondary().isReady(cfg->zorvoRewardedID));
  }
  // Every coin counter on screen, once its count has run, shows "Coins".
  void expectCountersShowTheBalance() {
    seconds(1.5);
    int coins = prefs().getInt(keys::Coins);
    int counters = 0;
    for (CoinBalanceLabel* c : engine->world().findObjectsOfType<CoinBalanceLabel>()) {
      if (!c->gameObject().activeInHierarchy()) continue;
      ++counters;
      EXPECT_EQ(c->shown(), coins) << c->gameObject().path();
      if (Text* t = c->amount.get()) {
        EXPECT_EQ(t->text, std::to_string(coins)) << c->gameObject().path();
      }
    }
    EXPECT_GT(counters, 0) << "no balance on screen";
  }
  void frozenUntilReleased() {
    EXPECT_GT(engine->time().timeScale(), 0.f) << "the game stays frozen after the video";
    EXPECT_FALSE(AudioListener::pause()) << "the audio stays paused after the video";
  }
};

// What a path did: what its screen announced, and what should have landed.
struct Paid {
  int announced = -1;  // the figure the screen showed for this reward; -1 none found
  int coins = 0;       // the change of "Coins" the path must leave
  int currency = 0;    // the change of "Currency"
};

struct RewardPath {
  const char* name;
  int32_t coinsAtStart;
  std::function<void(RewardPathsTest&, Paid&)> play;
};

void PrintTo(const RewardPath& p, std::ostream* os) { *os << p.name; }

class RewardPathTable : public RewardPathsTest, public ::testing::WithParamInterface<RewardPath> {};

struct Paths {
  // Level 1 to its finish: the complete panel's reward lands in both balances.
  static void finish(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openLevel(1));
    int before = t.prefs().getInt(keys::Coins);
    ASSERT_NO_FATAL_FAILURE(t.finishLevel());
    int r = t.prefs().getInt(keys::ThisReward);
    p.announced = announced(t.textAt(kCompleteCard + "/Reward"));
    EXPECT_EQ(p.announced, r);
    // The panel's counter starts below the new balance and counts the reward in.
    t.frames(1);
    auto* counter = t.at(kComplete + "/Balance")->getComponent<CoinBalanceLabel>();
    EXPECT_LT(counter->shown(), counter->target()) << "the reward counts into the balance";
    EXPECT_TRUE(t.shown(kComplete + "/Balance/Gain"));
    EXPECT_EQ(t.textAt(kComplete + "/Balance/Gain"), "+" + std::to_string(t.prefs().getInt(keys::Coins) - before))
        << "what landed (a full balance takes what fits)";
    p.coins = p.currency = r;
  }
  // 2X on the complete panel: the level reward once more, and the button dims.
  static void doubled(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openLevel(2));
    ASSERT_NO_FATAL_FAILURE(t.finishLevel());
    int r = t.prefs().getInt(keys::ThisReward);
    ASSERT_NO_FATAL_FAILURE(t.watch(kCompleteCard + "/Double"));
    t.frames(1);
    p.announced = announced(t.textAt(kCompleteCard + "/Reward"));
    EXPECT_EQ(p.announced, 2 * r) << "the panel says what was paid";
    EXPECT_NE(t.textAt(kCompleteCard + "/Reward").find("(2X)"), std::string::npos);
    EXPECT_FALSE(t.buttonAt(kCompleteCard + "/Double")->interactable) << "one double per completion";
    EXPECT_NE(UiSystem::pressPath(kCompleteCard + "/Double"), "") << "a dimmed button takes no press";
    t.frames(2);
    EXPECT_EQ(t.showing(), "");
    p.coins = p.currency = 2 * r;
  }
  // Skip on the fail panel: the next level opens in the grid.
  static void skip(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openLevel(1));
    GameManager::Instance->LevelFail();
    t.frames(2);
    ASSERT_NO_FATAL_FAILURE(t.clearAds());
    p.announced = announced(t.textAt("Canvas/LevelFailedPanel/Card/Skip"));
    ASSERT_NO_FATAL_FAILURE(t.watch("Canvas/LevelFailedPanel/Card/Skip"));
    EXPECT_EQ(t.prefs().getInt(keys::Level), 2);
    ASSERT_NO_FATAL_FAILURE(t.openMenu());
    t.frames(2);
    t.clearAds();
    t.menu->SelectMode(0);
    t.frames(1);
    EXPECT_TRUE(t.buttonAt(level(2))->interactable) << "the skipped level opens the next";
    EXPECT_FALSE(t.buttonAt(level(3))->interactable);
    p.coins = p.announced;
  }
  // A step of the menu's video offer: the coins its button states.
  static void offerStep(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openMenuWithAds());
    t.go(kHome + "/VideoOffer");
    const std::string step = "Canvas/VideoOfferPanel/Dialog/Steps/Step";
    p.announced = announced(t.textAt(step + "0"));
    ASSERT_NO_FATAL_FAILURE(t.watch(step + "0"));
    EXPECT_EQ(t.prefs().getInt(keys::WatchedVideos), 1);
    EXPECT_TRUE(t.buttonAt(step + "1")->interactable);
    p.coins = p.announced;
    t.press("Canvas/VideoOfferPanel/Dialog/Close");
    t.frames(2);
  }
  // The garage's video skipped, then the offer's video on the same secondary
  // placement watched: the offer pays its step, the skipped car video nothing.
  static void skippedCarVideoThenOffer(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openMenuWithAds());
    ASSERT_NO_FATAL_FAILURE(t.secondaryFirst());
    t.go(kHome + "/Side/Play");
    t.go(kGarage + "/NextCar");
    ASSERT_NO_FATAL_FAILURE(t.skipVideo(kBottom + "/Lock/WatchVideo"));
    EXPECT_EQ(t.prefs().getInt("Car1"), 0);
    t.go(kGarage + "/NextCar");  // another car is shown when the next video ends
    t.go(kGarage + "/TopBar/Back");
    t.go(kHome + "/VideoOffer");
    const std::string step = "Canvas/VideoOfferPanel/Dialog/Steps/Step0";
    p.announced = announced(t.textAt(step));
    ASSERT_NO_FATAL_FAILURE(t.secondaryFirst());
    ASSERT_NO_FATAL_FAILURE(t.watch(step));
    for (int car = 1; car < 6; ++car) EXPECT_EQ(t.prefs().getInt(Prefs::key(keys::Car, car)), 0) << car;
    p.coins = p.announced;
    t.press("Canvas/VideoOfferPanel/Dialog/Close");
    t.frames(2);
  }
  // The remote settings change the rewarded placement while the garage's
  // secondary video plays: the video still pays, once, and the game goes on.
  static void placementChangedMidVideo(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openMenuWithAds());
    ASSERT_NO_FATAL_FAILURE(t.secondaryFirst());
    t.go(kHome + "/Side/Play");
    t.go(kGarage + "/NextCar");
    p.announced = announced(t.textAt(kBottom + "/Lock/WatchVideo"));
    ASSERT_NO_FATAL_FAILURE(t.watch(kBottom + "/Lock/WatchVideo", [&] {
      EXPECT_EQ(t.showing(), "secondary");
      EXPECT_EQ(t.engine->time().timeScale(), 0.f) << "the menu stands still under the video";
      AdsDataManager::Instance->zorvoRewardedID = "rewardedVideoFromTheServer";
    }));
    EXPECT_EQ(t.prefs().getInt("Car1"), 1);
    EXPECT_FALSE(GameSession::current().isRewarded);
    p.coins = p.announced;
  }
  // The garage's video: the car shown and the coins its button names.
  static void garageUnlock(RewardPathsTest& t, Paid& p) {
    ASSERT_NO_FATAL_FAILURE(t.openMenuWithAds());
    t.go(kHome + "/Side/Play");
    t.go(kGarage + "/NextCar");
    p.announced = announced(t.textAt(kBottom + "/Lock/WatchVideo"));
    EXPECT_NE(t.textAt(kBottom + "/Lock/WatchVideo").find("CAR"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.watch(kBottom + "/Lock/WatchVideo"));
    EXPECT_EQ(t.prefs().getInt("Car1"), 1);
    p.coins = p.announced;
  }
};

TEST_P(RewardPathTable, PaysWhatTheScreenAnnouncedOnceIntoTheBalanceItShows) {
  const RewardPath& path = GetParam();
  prefs().setInt(keys::Coins, path.coinsAtStart);
  int64_t coins = path.coinsAtStart;
  int currency = prefs().getInt(keys::Currency);
  Paid paid;
  ASSERT_NO_FATAL_FAILURE(path.play(*this, paid));
  EXPECT_GT(paid.announced, 0) << "the screen announced no reward";
  int64_t expected = std::min<int64_t>(coins + paid.coins, INT32_MAX);
  EXPECT_EQ(prefs().getInt(keys::Coins), expected) << "announced " << paid.announced;
  EXPECT_EQ(prefs().getInt(keys::Currency), currency + paid.currency);
  frozenUntilReleased();
  expectCountersShowTheBalance();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RewardPathTable,
    ::testing::Values(RewardPath{"Finish", 300, Paths::finish}, RewardPath{"Double", 0, Paths::doubled},
                      RewardPath{"Skip", 0, Paths::skip}, RewardPath{"OfferStep", 0, Paths::offerStep},
                      RewardPath{"GarageUnlock", 0, Paths::garageUnlock},
                      RewardPath{"SkippedCarVideoThenOffer", 0, Paths::skippedCarVideoThenOffer},
                      RewardPath{"PlacementChangedMidVideo", 0, Paths::placementChangedMidVideo},
                      RewardPath{"GarageUnlockAtTheLimit", 2147483600, Paths::garageUnlock},
                      RewardPath{"FinishAtTheLimit", 2147483600, Paths::finish}),
    [](const ::testing::TestParamInfo<RewardPath>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tr::test
