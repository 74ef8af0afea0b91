// A sample of the level check: real physics, the autopilot driving real
// levels of every mode in one engine, one after the other (the full check
// is scripts/check-levels.sh).
#include <gtest/gtest.h>

#include "app/app.h"
#include "level/LevelCheck.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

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

TEST(LevelCheckSample, TheReportLineReadsAsDocumented) {
  LevelCheckResult r;
  r.mode = 3;
  r.level = 12;
  r.complete = true;
  r.seconds = 41.26;
  r.hits = 1;
  r.coins = 300;
  r.par = 50;
  EXPECT_EQ(r.line(), "mode 3 level 12: complete in 41.3 s, par 50 s, hits 1, coins 300");
  r.par = 41;
  EXPECT_EQ(r.line(), "mode 3 level 12: complete in 41.3 s, par 41 s, hits 1, coins 300 (par is below the autopilot's time)");
  r.complete = false;
  r.why = "time ran out";
  EXPECT_EQ(r.line(), "mode 3 level 12: failed in 41.3 s, par 41 s, hits 1, coins 300 (time ran out)");
}

}  // namespace
}  // namespace tr::test
