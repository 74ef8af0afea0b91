// The remote keys spelled out, in the order they are read, each with its
// type: a value delivered under each literal key must land in the field of
// that name (the one exception: "adMobAppID" feeds admobAppID). A key
// misspelled in the kit's own list leaves its field untouched and fails here.
#include "ad_kit_fixture.h"

namespace tr::test {
namespace {

// Takes the fields that the type table of AdsDataManager knows, by name, so a test can look a
// field up by the text of a key instead of by a C++ member. The result is a copy: a dump taken
// earlier does not follow the record when a report changes it.
nlohmann::json dump(const AdsDataManager& d) { return AdsDataManager::staticType().dumpFields(&d); }

// "b" bool, "s" string.
const std::pair<const char*, char> kRemoteKeys[] = {
    {"adMobAppID", 's'}, {"zorvoAppID", 's'}, {"adMobTestMode_RealAdUnits", 'b'}, {"adMobTestMode_TestAdUnits", 'b'},
    {"zorvoTestMode", 'b'}, {"gameTestMode", 'b'}, {"SmallBannerAdsOnOff", 'b'}, {"MediumBannerAdsOnOff", 'b'},
    {"LargeBannerAdsOnOff", 'b'}, {"AdaptiveBannerAdsOnOff", 'b'}, {"SplashLoadingAdsOnOff", 'b'},
    {"LevelLoadingAdsOnOff", 'b'}, {"FailAdsOnOff", 'b'}, {"CompleteAdsOnOff", 'b'}, {"PauseAdsOnOff", 'b'},
    {"RewardedAdsOnOff", 'b'}, {"AutoAnalyticsForProgression", 'b'}, {"MorethanOneMode", 'b'},
    {"smallBannerID", 's'}, {"mediumBannerID", 's'}, {"largeBannerID", 's'}, {"adaptiveBannerID", 's'},
    {"interstitialID", 's'}, {"zorvoImageID", 's'}, {"zorvoVideoID", 's'}, {"AdmobRewardedID", 's'},
    {"zorvoRewardedID", 's'}, {"LevelString", 's'}, {"ModeString", 's'}, {"SplashLoadingAds", 's'},
    {"LevelLoadingAds", 's'}, {"FailAds", 's'}, {"PauseAds", 's'}, {"CompleteAds", 's'}, {"RewardedAds", 's'},
    {"OfflineIconBannerAdsOnOff", 'b'}, {"OfflineSmallBannerAdsOnOff", 'b'}, {"OfflineLargeBannerAdsOnOff", 'b'},
    {"OfflineIconBannerAdsOnOff_1", 'b'}, {"OfflineSmallBannerAdsOnOff_1", 'b'},
    {"OfflineLargeBannerAdsOnOff_1", 'b'}, {"OfflineExitInterstitialAdsOnOff", 'b'},
    {"OfflineLoadingInterstitialAdsOnOff", 'b'}, {"OfflineFailInterstitialAdsOnOff", 'b'},
    {"OfflinePausegInterstitialAdsOnOff", 'b'}, {"OfflineCompleteInterstitialAdsOnOff", 'b'},
    {"OfflineIconBannerAds", 's'}, {"OfflineSmallBannerAds", 's'}, {"OfflineLargeBannerAds", 's'},
    {"iconAdTextureWebAddress1", 's'}, {"iconAdTextureWebAddress2", 's'}, {"iconAdTextureWebAddress3", 's'},
    {"iconAdTextureWebAddress4", 's'}, {"smallAdTextureWebAddress1", 's'}, {"smallAdTextureWebAddress2", 's'},
    {"smallAdTextureWebAddress3", 's'}, {"smallAdTextureWebAddress4", 's'}, {"iconAdTargetLink1", 's'},
    {"iconAdTargetLink2", 's'}, {"iconAdTargetLink3", 's'}, {"iconAdTargetLink4", 's'}, {"smallAdTargetLink1", 's'},
    {"smallAdTargetLink2", 's'}, {"smallAdTargetLink3", 's'}, {"smallAdTargetLink4", 's'},
    {"largeAdTextureWebAddress1", 's'}, {"largeAdTextureWebAddress2", 's'}, {"largeAdTextureWebAddress3", 's'},
    {"largeAdTextureWebAddress4", 's'}, {"exitInterAdTextureWebAddress", 's'},
    {"loadingInterAdTextureWebAddress", 's'}, {"failInterAdTextureWebAddress", 's'},
    {"pauseInterAdTextureWebAddress", 's'}, {"completeInterAdTextureWebAddress", 's'},
    {"exitInterAdTargetLink", 's'}, {"failInterAdTargetLink", 's'}, {"completeInterAdTargetLink", 's'},
    {"pauseInterAdTargetLink", 's'}, {"loadingInterAdTargetLink", 's'},
};

std::string fieldOf(const std::string& key) { return key == "adMobAppID" ? "admobAppID" : key; }

TEST_F(AdKitTest, EachRemoteKeyAsSpelledFeedsItsField) {
  // The loops below only test what the table holds, so an entry lost from it would pass unnoticed;
  // the fixed count stops that. A key added to the table needs this number raised too.
  ASSERT_EQ(std::size(kRemoteKeys), 79u);
  ASSERT_NO_FATAL_FAILURE(loadKit());
  // Has to be taken before the delivery: the bool values sent, and the ones expected afterwards,
  // are both worked out from it.
  const nlohmann::json before = dump(config());
  RemoteValues values;
  for (const auto& [key, type] : kRemoteKeys) {
    // Stops at the first key without a field, because the dump is const and nlohmann's const
    // operator[] must not be given a key that is absent.
    ASSERT_TRUE(before.contains(fieldOf(key))) << key << ": no such field";
    // A bool is sent as the opposite of what the field holds, so a key that is not read cannot
    // pass by luck: a switch loaded as true is sent as false and must read false afterwards. A
    // string carries its own key, as in "remote:FailAds", so a value that lands in another key's
    // field shows which key it came from.
    if (type == 'b') values[key] = !before[fieldOf(key)].get<bool>();
    else values[key] = std::string("remote:") + key;
  }
  remote->deliverForTest(values);
  frames(2);
  const nlohmann::json after = dump(config());
  for (const auto& [key, type] : kRemoteKeys) {
    if (type == 'b') EXPECT_EQ(after[fieldOf(key)], !before[fieldOf(key)].get<bool>()) << key;
    else EXPECT_EQ(after[fieldOf(key)], std::string("remote:") + key) << key;
  }
}

}  // namespace
}  // namespace tr::test
