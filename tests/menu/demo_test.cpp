// The --demo road, run as the player's binary: twice on one data directory,
// the second run finds the first run's progress and plays the next level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace tr::test {
namespace {

std::string runDemo(const std::filesystem::path& dataDir, int& rc, const std::string& extra = "") {
  return runTarmac("", "--headless --demo --data-dir " + dataDir.string() + " " + extra, rc, /*withStderr=*/false);
}

TEST(DemoRoad, TwoRunsOnOneDataDirectoryPlayLevelOneThenLevelTwo) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-demo-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int rc = -1;
  std::string first = runDemo(dir, rc);
  for (const char* menuStep : {"open the loading screen (build index 0): ok", "wait for the home screen: ok",
                               "press Play on the home screen: ok", "open the garage: ok",
                               "browse to the next car: ok", "browse back: ok", "select the car: ok",
                               "pick mode 0: ok", "pick the highest open level: ok", "pick a sky: ok"})
    EXPECT_NE(first.find(menuStep), std::string::npos) << menuStep << "\n" << first;
  ASSERT_EQ(first.find("the level scene has no car"), std::string::npos) << "the road needs the level's car\n" << first;
  EXPECT_EQ(rc, 0) << first;
  EXPECT_NE(first.find("demo: level 1\n"), std::string::npos) << first;
  EXPECT_NE(first.find("demo: car 1 unlocked by a video\n"), std::string::npos) << first;
  EXPECT_NE(first.find("paid into the coins\n"), std::string::npos) << "the announced reward is in the balance\n"
                                                                    << first;

  std::string second = runDemo(dir, rc);
  EXPECT_EQ(rc, 0) << second;
  EXPECT_NE(second.find("demo: level 2\n"), std::string::npos) << "the second run plays the next level\n" << second;
  EXPECT_NE(second.find("demo: car 1 is already owned\n"), std::string::npos) << "unlocked by the first run\n" << second;
  std::filesystem::remove_all(dir);
}

// A balance 47 coins short of the 32-bit limit: the garage's video and the
// level reward stop at the limit, and the road holds them to that rule.
TEST(DemoRoad, ABalanceAtTheLimitStaysThereAndTheRoadPasses) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-demo-full-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int rc = -1;
  std::string out = runDemo(dir, rc, "--set-int Coins=2147483600");
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("demo: car 1 unlocked by a video\n"), std::string::npos) << out;
  EXPECT_NE(out.find("paid into the coins\n"), std::string::npos) << out;
  std::string prefs = runTarmac("", "--print-prefs --data-dir " + dir.string(), rc, false);
  EXPECT_NE(prefs.find("Coins\tint\t2147483647\n"), std::string::npos) << prefs;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr::test
