// The bootstrap's banner family, row by row as its table gives it: each
// banner takes its own unit, size and position from the ad configuration,
// so a row that reads a neighbour's field shows. Every value differs from
// every other row's (and from the built-in ones) for that reason.
#include "ad_kit_fixture.h"

namespace tr::test {
namespace {

struct BannerRow {
  const char* name;
  BannerHandle AdsDataManager::*handle;
  const char* unit;
  int position;  // ad position, 0..6
  BannerSize size;
};

const BannerRow kBannerRows[] = {
    {"small", &AdsDataManager::smallBanner, "tra-unit:row-small", 3, {321, 51, false}},
    {"medium", &AdsDataManager::mediumBanner, "tra-unit:row-medium", 4, {322, 101, false}},
    {"large", &AdsDataManager::largeBanner, "tra-unit:row-large", 6, {301, 251, false}},
    {"adaptive", &AdsDataManager::adaptiveBanner, "tra-unit:row-adaptive", 5, {0, 0, true}},
};

TEST_F(AdKitTest, EachBannerTakesItsOwnUnitSizeAndPosition) {
  nlohmann::json cfg = fullConfig();
  cfg["smallBannerID"] = kBannerRows[0].unit;
  cfg["mediumBannerID"] = kBannerRows[1].unit;
  cfg["largeBannerID"] = kBannerRows[2].unit;
  cfg["adaptiveBannerID"] = kBannerRows[3].unit;
  cfg["smallBannerPosition"] = kBannerRows[0].position;
  cfg["mediumBannerPosition"] = kBannerRows[1].position;
  cfg["largeBannerPosition"] = kBannerRows[2].position;
  cfg["adaptiveBannerPosition"] = kBannerRows[3].position;
  cfg["smallBannerWidth"] = kBannerRows[0].size.width;
  cfg["smallBannerHeight"] = kBannerRows[0].size.height;
  cfg["mediumBannerWidth"] = kBannerRows[1].size.width;
  cfg["mediumBannerHeight"] = kBannerRows[1].size.height;
  cfg["largeBannerWidth"] = kBannerRows[2].size.width;
  cfg["largeBannerHeight"] = kBannerRows[2].size.height;
  ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  for (const BannerRow& r : kBannerRows) {
    PrimaryBanner* b = (config().*r.handle).get();
    ASSERT_NE(b, nullptr) << r.name;
    EXPECT_EQ(b->adUnitId(), r.unit) << r.name;
    EXPECT_EQ(b->anchor(), bannerAnchorFromInt(r.position)) << r.name;
    if (r.size.adaptive) EXPECT_TRUE(b->size().adaptive) << r.name;
    else EXPECT_EQ(b->size(), r.size) << r.name;
  }
}

TEST_F(AdKitTest, WithTestUnitsEveryBannerTakesTheBannerTestUnit) {
  nlohmann::json cfg = fullConfig();
  cfg["adMobTestMode_TestAdUnits"] = true;
  cfg["admobBannerTestId"] = "tra-test:row-banner";
  ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  for (const BannerRow& r : kBannerRows) {
    PrimaryBanner* b = (config().*r.handle).get();
    ASSERT_NE(b, nullptr) << r.name;
    EXPECT_EQ(b->adUnitId(), "tra-test:row-banner") << r.name;
  }
}

}  // namespace
}  // namespace tr::test
