// A sample of the level check: real physics, the autopilot driving real
// levels of every mode in one engine, one after the other (the full check
// is scripts/check-levels.sh).
#include <gtest/gtest.h>

#include "app/app.h"
#include "level/HumanDriver.h"
#include "level/LevelCheck.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace tr::test {
namespace {

TEST(LevelCheckSample, TheAutopilotCompletesALevelOfEveryMode) {
  EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  Engine engine(o);
  std::string err;
  ASSERT_TRUE(engine.scenes().loadBuildList(&err)) << err;
  installPhysics(engine);
  LogCapture log;
  // First levels are short; the last levels of modes 0/1, 2 and 3 are the
  // longest and busiest ones.
  struct Sample {
    int mode, level;
    double maxSeconds;
  };
  const Sample sample[] = {{0, 1, 60}, {0, 2, 60}, {1, 1, 60}, {2, 1, 60}, {3, 1, 60},
                           {1, 500, 180}, {2, 12, 180}, {3, 20, 180}};
  for (auto [mode, level, maxSeconds] : sample) {
    LevelCheckResult r = checkLevel(engine, mode, level);
    EXPECT_TRUE(r.complete) << r.line();
    EXPECT_EQ(r.hits, 0) << r.line();
    EXPECT_GT(r.coins, 0) << r.line();
    EXPECT_LT(r.seconds, maxSeconds) << r.line();
    EXPECT_FALSE(r.parBelowTime()) << r.line();
  }
  for (auto& l : log.lines()) EXPECT_NE(int(l.level), int(LogLevel::Error)) << l.context << ": " << l.message;
}

// The human-paced driver (a person's keys, reaction and sight) finishes
// level 1 of every mode and a spread of later ones within the mode's rules
// (the full check: scripts/check-levels.sh --driver human).
TEST(LevelCheckSample, TheHumanPacedDriverFinishesFirstAndLaterLevelsOfEveryMode) {
  EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  Engine engine(o);
  std::string err;
  ASSERT_TRUE(engine.scenes().loadBuildList(&err)) << err;
  installPhysics(engine);
  LogCapture log;
  LevelCheckOptions human;
  human.driver = CheckDriver::Human;
  // Late road levels whose obstacle rows once stood too close behind a
  // corner or each other for a person's reaction and sight: 0/431, 1/292.
  const int sample[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 250}, {1, 120}, {2, 7}, {3, 14}, {0, 431}, {1, 292}};
  std::string first;
  for (auto [mode, level] : sample) {
    LevelCheckResult r = checkLevel(engine, mode, level, human);
    EXPECT_TRUE(r.complete) << r.line();
    EXPECT_LT(r.hits, 2) << r.line();
    if (first.empty()) first = r.line();
  }
  // A level's row does not depend on what was driven before it.
  EXPECT_EQ(checkLevel(engine, 0, 1, human).line(), first);
}

// What the driver decides reaches the keys a reaction time later, and its
// steering keys are on or off.
TEST(HumanDriverTest, KeysFollowWhatItSawAQuarterSecondLater) {
  Input::reset();
  HumanDriver driver;
  DriverView view;
  view.carForward = Vec3(0, 0, 1);
  for (int i = 0; i <= 20; ++i) view.road.push_back(Vec3(-float(i), 0, float(i) * 1.5f));  // the road bends left
  double t = 0;
  for (; t < 0.24; t += 0.02) {
    driver.drive(t, view);
    EXPECT_FALSE(Input::key(Key::Left) || Input::key(Key::Up)) << "nothing pressed yet at " << t;
    Input::beginFrame();
  }
  bool left = false, gas = false;
  for (; t < 0.5; t += 0.02) {
    driver.drive(t, view);
    left = left || Input::key(Key::Left);
    gas = gas || Input::key(Key::Up);
    EXPECT_FALSE(Input::key(Key::Right));
    Input::beginFrame();
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(gas);
  driver.release();
  EXPECT_FALSE(Input::key(Key::Left) || Input::key(Key::Up));
  Input::reset();
}

TEST(LevelCheckSample, TheReportLineReadsAsDocumented) {
  LevelCheckResult r;
  r.mode = 3;
  r.level = 12;
  r.complete = true;
  r.seconds = 41.26;
  r.hits = 1;
  r.coins = 300;
  r.recoveries = 2;
  r.par = 50;
  EXPECT_EQ(r.line(), "mode 3 level 12: complete in 41.3 s, par 50 s, hits 1, coins 300, recoveries 2");
  r.par = 41;
  EXPECT_EQ(r.line(), "mode 3 level 12: complete in 41.3 s, par 41 s, hits 1, coins 300, recoveries 2 (par is below the autopilot's time)");
  r.parChecked = false;
  EXPECT_FALSE(r.parBelowTime()) << "the human-paced driver is no measure of par";
  r.complete = false;
  r.why = "time ran out";
  EXPECT_EQ(r.line(), "mode 3 level 12: failed in 41.3 s, par 41 s, hits 1, coins 300, recoveries 2 (time ran out)");
}

}  // namespace
}  // namespace tr::test
