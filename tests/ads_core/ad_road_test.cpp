// The whole road (--demo, headless, the simulated networks' built-in
// behaviour) as its log tells it: the networks start with the menu, the ads
// are requested, the level-loading and complete placements show an ad that
// freezes the game until the demo closes it, and the level reports its start
// and completion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace tr::test {
namespace {

TEST(AdRoad, AdsAppearAtTheirMomentsOfTheRoad) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-adroad-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int rc = -1;
  const std::string log = runTarmac("", "--headless --demo --verbose --data-dir " + dir.string(), rc);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(rc, 0) << log;
  // Each mark must come after the one before it.
  const char* const marks[] = {
      "demo: step 3: press Play on the home screen: ok",
      "AdsStarter@AdKit: isAdsInit: False",             // the menu starts the networks
      "demo: step 4: answer the consent question: ok",
      "AdsStarter@AdKit: SmallBanner is Requested",     // 0.5 s later, the requests
      "AdsStarter@AdKit: Inter is Requested",
      "demo: step 10: pick the highest open level: ok",
      "ShowLevelLoadingAds: LevelLoadingAdsOnOff True, LevelLoadingAds \"AZ\"",
      "AdsController@AdKit: showing the ",
      "demo: an ad opened",
      "AnalyticsSender@LevelAnalytics: level_start Level=",
      "demo: step 11: pick a sky: ok",
      "ShowCompleteAds: CompleteAdsOnOff True, CompleteAds \"AZ\"",
      "AdsController@AdKit: showing the primary interstitial",
      "AnalyticsSender@Canvas/LevelCompletePanel/Ads: level_complete Level=",
      "demo: closed the ad",
      "AdsStarter@AdKit: Inter is Requested",            // a fresh one after the close
      "demo: step 13: press next: ok",
      "demo: done: level 1 of mode 0 finished",
  };
  size_t at = 0;
  for (const char* m : marks) {
    size_t found = log.find(m, at);
    ASSERT_NE(found, std::string::npos) << "\"" << m << "\" missing after offset " << at << "\n" << log;
    at = found + 1;
  }
  EXPECT_EQ(log.find("AdsController@AdKit: showing the", log.find("demo: step 13: press next: ok")), std::string::npos)
      << "no interstitial while the next level starts";
}

}  // namespace
}  // namespace tr::test
