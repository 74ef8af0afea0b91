// Level outcomes: the fail panel, the completion sequence with its reward,
// the stored progress, the next-level step and the reward operations.
#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/level_fixture.h"
#include "menu/MenuHandler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/os/os.h"
#include "platform/render/particle_system.h"

namespace tr::test {
namespace {

// Calls GameManager's outcome methods directly on the level fixture and reads the result from
// preferences, panels and the log. Preferences that choose mode, level and progress are written
// first, then load() builds the level, and step() moves game time on by frames. A completion
// stores progress at once, starts the fireworks on the next frame and brings the panel and the
// reward some 100 frames later. The parameterized suites run one body over tables of modes, levels
// and reward kinds.
class OutcomesTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The next-level cases expect this flag set in some rows and clear in others, so each test
    // starts from false.
    GameSession::current().isModePanel = false;
  }
};

TEST_F(OutcomesTest, LevelFailShowsThePanelAndPausesAudioEveryTime) {
  load();
  gm().LevelFail();
  EXPECT_TRUE(active("Canvas/FailPanel"));
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1);
  obj("Canvas/FailPanel")->setActive(false);
  GameSession::current().levelComplete = true;
  gm().LevelFail();
  EXPECT_TRUE(active("Canvas/FailPanel")) << "no guard, also after completion";
}

TEST_F(OutcomesTest, CompletionFireworksNextFramePanelAndRewardAfterTwoSeconds) {
  Prefs::setInt(keys::Level, 4);
  load();
  gm().LevelComplete();
  EXPECT_TRUE(GameSession::current().levelComplete);
  EXPECT_EQ(Prefs::getInt("LevelPassed0"), 4) << "progress is stored at once";
  EXPECT_FALSE(active("Fireworks")) << "fireworks wait for the delayed call";
  step(1);
  EXPECT_TRUE(active("Fireworks"));
  EXPECT_TRUE(obj("Fireworks")->getComponent<ParticleSystem>()->isPlaying());
  EXPECT_EQ(obj("Audio/Finish")->getComponent<AudioSource>()->playCount(), 1);
  // The 98 frames so far fall just short of two seconds; the next three pass them.
  step(97);
  EXPECT_FALSE(active("Canvas/CompletePanel"));
  EXPECT_EQ(Prefs::getInt(keys::Currency), 0);
  step(3);
  EXPECT_TRUE(active("Canvas/CompletePanel"));
  int r = Prefs::getInt(keys::ThisReward);
  EXPECT_GE(r, 500);
  EXPECT_LE(r, 999);
  EXPECT_EQ(Prefs::getInt(keys::Currency), r);
  EXPECT_EQ(log.count("4"), 1) << "the level is written to the log";
  EXPECT_EQ(log.count(std::to_string(r)), 1) << "and the reward";
}

TEST_F(OutcomesTest, TwoFinishesGiveOneRewardOneProgressWriteOnePanel) {
  Prefs::setInt(keys::Level, 12);
  load();
  gm().LevelComplete();
  step(10);
  gm().LevelComplete();
  step(150);
  // Each write at or above the threshold adds one to ModeUnlocked: in mode 0, level 12 is past the
  // threshold of 10, so a second write would leave 2.
  EXPECT_EQ(Prefs::getInt(keys::ModeUnlocked), 1) << "one progress write";
  EXPECT_EQ(Prefs::getInt(keys::Currency), Prefs::getInt(keys::ThisReward)) << "one reward";
  EXPECT_EQ(obj("Audio/Finish")->getComponent<AudioSource>()->playCount(), 1);
}

TEST_F(OutcomesTest, AFailThenAFinishShowsBothPanels) {
  load();
  gm().LevelFail();
  gm().LevelComplete();
  step(101);
  EXPECT_TRUE(active("Canvas/FailPanel"));
  EXPECT_TRUE(active("Canvas/CompletePanel"));
}

TEST_F(OutcomesTest, CompletionWaitsWhileGameTimeStandsStill) {
  load();
  gm().LevelComplete();
  // The delays run in game time: at scale 0, 200 frames bring nothing, and the whole wait is still
  // to come once the scale is back at 1.
  Time::current()->setTimeScale(0);
  step(200);
  EXPECT_FALSE(active("Fireworks"));
  EXPECT_FALSE(active("Canvas/CompletePanel"));
  Time::current()->setTimeScale(1);
  step(101);
  EXPECT_TRUE(active("Canvas/CompletePanel"));
}

TEST_F(OutcomesTest, RewardsStayWithin500And999) {
  load();
  Random::seed(7);
  int lo = 1000, hi = 0, before = 0;
  // Stops as soon as both ends have turned up; with 500 possible amounts, 5000 even draws are very
  // unlikely to miss either.
  for (int i = 0; i < 5000 && (lo > 500 || hi < 999); ++i) {
    // Calls the paying step by name, without the fireworks and the two-second wait.
    ASSERT_TRUE(gm().callOperation("ActualComplete", OpArg()));
    int r = Prefs::getInt(keys::ThisReward);
    EXPECT_EQ(Prefs::getInt(keys::Currency), before + r);
    before += r;
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_EQ(lo, 500);
  EXPECT_EQ(hi, 999);
}

struct UnlockCase {
  int mode, level, passedBefore, unlockedBefore;
  int passedAfter, unlockedAfter;
};

class UnlockTest : public OutcomesTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, StoresTheHighestLevelAndOpensAModeAtTheThreshold) {
  const UnlockCase& c = GetParam();
  // The highest level passed is kept per mode, with the mode number in the key, as in
  // LevelPassed0.
  std::string key = Prefs::key(keys::LevelPassed, c.mode);
  Prefs::setInt(keys::Mode, c.mode);
  Prefs::setInt(keys::Level, c.level);
  Prefs::setInt(key, c.passedBefore);
  Prefs::setInt(keys::ModeUnlocked, c.unlockedBefore);
  load();
  gm().LevelComplete();
  // Read with no step in between, since progress is written inside LevelComplete.
  EXPECT_EQ(Prefs::getInt(key), c.passedAfter);
  EXPECT_EQ(Prefs::getInt(keys::ModeUnlocked), c.unlockedAfter);
}

// The thresholds are 10, 15, 12 and 20 for modes 0 to 3. Finishing the threshold level counts even
// on a repeat: 20 over a stored 20 in mode 3 takes 5 to 6. A lower level leaves the record alone,
// as 4 against 7 in mode 1. Mode 7 has no threshold, so level 50 is stored and nothing opens.
INSTANTIATE_TEST_SUITE_P(Thresholds, UnlockTest,
                         ::testing::Values(UnlockCase{0, 10, 9, 0, 10, 1}, UnlockCase{0, 10, 10, 1, 10, 2},
                                           UnlockCase{0, 9, 3, 0, 9, 0}, UnlockCase{1, 4, 7, 0, 7, 0},
                                           UnlockCase{1, 15, 14, 1, 15, 2}, UnlockCase{2, 11, 0, 2, 11, 2},
                                           UnlockCase{2, 12, 11, 2, 12, 3}, UnlockCase{3, 7, 9, 0, 9, 0},
                                           UnlockCase{3, 20, 20, 5, 20, 6}, UnlockCase{0, 3, 3, 0, 3, 0},
                                           UnlockCase{7, 50, 0, 0, 50, 0}));

// A level outside its mode's range (the menu's stored choices out of step)
// stores no progress and opens no mode.
INSTANTIATE_TEST_SUITE_P(OutOfRange, UnlockTest,
                         ::testing::Values(UnlockCase{2, 300, 0, 2, 0, 2}, UnlockCase{3, 21, 4, 3, 4, 3},
                                           UnlockCase{0, 501, 9, 0, 9, 0}, UnlockCase{1, 0, 2, 1, 2, 1},
                                           UnlockCase{2, 12, 0, 2, 12, 3}));

TEST_F(OutcomesTest, ModeUnlockedChangeIsLoggedForMode0) {
  Prefs::setInt(keys::Level, 10);
  load();
  gm().LevelComplete();
  EXPECT_TRUE(log.contains("ModeUnlocked 0 -> 1"));
}

struct NextCase {
  int mode, level;
  int expectLevel;    // stored "Level" after the step
  int expectScene;    // -1 = no load
  bool expectModePanel;
};

class NextLevelTest : public OutcomesTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, LoadsTheNextLevelOrReturnsToTheMenuAfterTheLast) {
  const NextCase& c = GetParam();
  Prefs::setInt(keys::Mode, c.mode);
  Prefs::setInt(keys::Level, c.level);
  load();
  // Taken after load(), so the comparison counts just the loads that LoadNextLevel causes.
  uint64_t loads = t.engine->scenes().loadCount();
  gm().LoadNextLevel();
  step(1);
  EXPECT_EQ(Prefs::getInt(keys::Level), c.expectLevel);
  EXPECT_EQ(GameSession::current().isModePanel, c.expectModePanel);
  if (c.expectScene < 0) {
    EXPECT_EQ(t.engine->scenes().loadCount(), loads);
  } else {
    EXPECT_EQ(t.engine->scenes().loadCount(), loads + 1);
    EXPECT_EQ(t.engine->scenes().activeBuildIndex(), c.expectScene);
  }
}

// Scene 3 is the level and 2 the menu. The last levels are 500, 500, 12 and 20 for modes 0 to 3:
// 499 steps to 500 and loads the level again, while 500 stays and goes to the menu with the mode
// panel asked for. Mode 4 changes nothing.
INSTANTIATE_TEST_SUITE_P(Modes, NextLevelTest,
                         ::testing::Values(NextCase{0, 499, 500, 3, false}, NextCase{0, 500, 500, 2, true},
                                           NextCase{1, 1, 2, 3, false}, NextCase{1, 500, 500, 2, true},
                                           NextCase{2, 11, 12, 3, false}, NextCase{2, 12, 12, 2, true},
                                           NextCase{3, 19, 20, 3, false}, NextCase{3, 20, 20, 2, true},
                                           NextCase{4, 3, 3, -1, false}));

struct RewardedCase {
  const char* kind;
  int skipped, doubled, timeAdded, currencyAdded;
};

class RewardedTest : public OutcomesTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedTest, AppliesTheStoredKind) {
  const RewardedCase& c = GetParam();
  load();
  Prefs::setInt(keys::ThisReward, 700);
  Prefs::setInt(keys::Currency, 1000);
  // This stores the kind; Rewarded() then applies the stored kind, so the order of the two calls
  // matters.
  gm().ShowZorvoRewarded(c.kind);
  EXPECT_EQ(Prefs::getString(keys::Reward), c.kind);
  gm().WatchVideo_ToAdScore();  // nothing to ask yet
  gm().Rewarded();
  EXPECT_EQ(Prefs::getInt(keys::LevelSkipped), c.skipped);
  EXPECT_EQ(Prefs::getInt(keys::DoubleReward), c.doubled);
  EXPECT_EQ(Prefs::getInt(keys::TimeAdd), c.timeAdded);
  EXPECT_EQ(Prefs::getInt(keys::Currency), 1000 + c.currencyAdded);
}

// The kind must match exactly, capitals included: double adds the stored 700 to 1000, while Double
// adds nothing. The cash kind leaves all four values alone.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardedTest,
                         ::testing::Values(RewardedCase{"skip", 1, 0, 0, 0}, RewardedCase{"double", 0, 1, 0, 700},
                                           RewardedCase{"time", 0, 0, 1, 0}, RewardedCase{"cash", 0, 0, 0, 0},
                                           RewardedCase{"Double", 0, 0, 0, 0}, RewardedCase{"", 0, 0, 0, 0}));

TEST_F(OutcomesTest, RewardDoublerPaysTheLastRewardAgainEachTime) {
  load();
  Prefs::setInt(keys::ThisReward, 640);
  log.clear();
  gm().RewardDoubler();
  std::vector<std::string> lines;
  for (auto& l : log.lines())
    if (l.context.find("GameManager") != std::string::npos) lines.push_back(l.message);
  // Paid is the plain reward, not the doubled figure that is logged: 640 on a balance of 0 gives
  // 640, and the second call makes it 1280.
  EXPECT_EQ(lines, (std::vector<std::string>{"640", "1280", "0", "640"})) << "r, 2r, the old and the new balance";
  gm().RewardDoubler();
  EXPECT_EQ(Prefs::getInt(keys::Currency), 1280);
}

TEST_F(OutcomesTest, CashRateAndLinks) {
  load();
  // Empties the list of opened addresses, so that the count of one below belongs to this test.
  Os::clearOpened();
  gm().RewardedCashZorvo();
  EXPECT_EQ(log.count("CashAdded"), 1);
  gm().RateOK();
  EXPECT_EQ(Prefs::getInt(keys::Rate), 1);
  gm().OpenURL("https://example.com/store");
  ASSERT_EQ(Os::openedUrls().size(), 1u);
  EXPECT_EQ(Os::openedUrls()[0], "https://example.com/store");
}

}  // namespace
}  // namespace tr::test
