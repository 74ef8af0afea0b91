// The ad field list against the remote mapping as published: every remote
// key spelled out here, in reading order, with the field it feeds and the
// getter's type. A key misspelt, swapped to another field, dropped or read
// out of turn fails here, not in a publisher's dashboard.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/core/AdConfigFields.h"
#include "ads/core/ZorvoRemote.h"

namespace tr::test {
namespace {

// Tells which of a remote key's two field pointers must be set: boolField for kBool, stringField
// for kString.
enum Kind { kBool, kString };

// One row of the expected mapping. Key and field are spelled separately because they can differ,
// as adMobAppID and admobAppID do in one letter's case. Rows are compared by position, so their
// order is part of the expectation.
struct Expected {
  const char* key;
  const char* field;
  Kind kind;
};

// clang-format off
const Expected kPublished[] = {
    {"adMobAppID", "admobAppID", kString},
    {"zorvoAppID", "zorvoAppID", kString},
    {"adMobTestMode_RealAdUnits", "adMobTestMode_RealAdUnits", kBool},
    {"adMobTestMode_TestAdUnits", "adMobTestMode_TestAdUnits", kBool},
    {"zorvoTestMode", "zorvoTestMode", kBool},
    {"gameTestMode", "gameTestMode", kBool},
    {"SmallBannerAdsOnOff", "SmallBannerAdsOnOff", kBool},
    {"MediumBannerAdsOnOff", "MediumBannerAdsOnOff", kBool},
    {"LargeBannerAdsOnOff", "LargeBannerAdsOnOff", kBool},
    {"AdaptiveBannerAdsOnOff", "AdaptiveBannerAdsOnOff", kBool},
    {"SplashLoadingAdsOnOff", "SplashLoadingAdsOnOff", kBool},
    {"LevelLoadingAdsOnOff", "LevelLoadingAdsOnOff", kBool},
    {"FailAdsOnOff", "FailAdsOnOff", kBool},
    {"CompleteAdsOnOff", "CompleteAdsOnOff", kBool},
    {"PauseAdsOnOff", "PauseAdsOnOff", kBool},
    {"RewardedAdsOnOff", "RewardedAdsOnOff", kBool},
    {"AutoAnalyticsForProgression", "AutoAnalyticsForProgression", kBool},
    {"MorethanOneMode", "MorethanOneMode", kBool},
    {"smallBannerID", "smallBannerID", kString},
    {"mediumBannerID", "mediumBannerID", kString},
    {"largeBannerID", "largeBannerID", kString},
    {"adaptiveBannerID", "adaptiveBannerID", kString},
    {"interstitialID", "interstitialID", kString},
    {"zorvoImageID", "zorvoImageID", kString},
    {"zorvoVideoID", "zorvoVideoID", kString},
    {"AdmobRewardedID", "AdmobRewardedID", kString},
    {"zorvoRewardedID", "zorvoRewardedID", kString},
    {"LevelString", "LevelString", kString},
    {"ModeString", "ModeString", kString},
    {"SplashLoadingAds", "SplashLoadingAds", kString},
    {"LevelLoadingAds", "LevelLoadingAds", kString},
    {"FailAds", "FailAds", kString},
    {"PauseAds", "PauseAds", kString},
    {"CompleteAds", "CompleteAds", kString},
    {"RewardedAds", "RewardedAds", kString},
    {"OfflineIconBannerAdsOnOff", "OfflineIconBannerAdsOnOff", kBool},
    {"OfflineSmallBannerAdsOnOff", "OfflineSmallBannerAdsOnOff", kBool},
    {"OfflineLargeBannerAdsOnOff", "OfflineLargeBannerAdsOnOff", kBool},
    {"OfflineIconBannerAdsOnOff_1", "OfflineIconBannerAdsOnOff_1", kBool},
    {"OfflineSmallBannerAdsOnOff_1", "OfflineSmallBannerAdsOnOff_1", kBool},
    {"OfflineLargeBannerAdsOnOff_1", "OfflineLargeBannerAdsOnOff_1", kBool},
    {"OfflineExitInterstitialAdsOnOff", "OfflineExitInterstitialAdsOnOff", kBool},
    {"OfflineLoadingInterstitialAdsOnOff", "OfflineLoadingInterstitialAdsOnOff", kBool},
    {"OfflineFailInterstitialAdsOnOff", "OfflineFailInterstitialAdsOnOff", kBool},
    {"OfflinePausegInterstitialAdsOnOff", "OfflinePausegInterstitialAdsOnOff", kBool},
    {"OfflineCompleteInterstitialAdsOnOff", "OfflineCompleteInterstitialAdsOnOff", kBool},
    {"OfflineIconBannerAds", "OfflineIconBannerAds", kString},
    {"OfflineSmallBannerAds", "OfflineSmallBannerAds", kString},
    {"OfflineLargeBannerAds", "OfflineLargeBannerAds", kString},
    {"iconAdTextureWebAddress1", "iconAdTextureWebAddress1", kString},
    {"iconAdTextureWebAddress2", "iconAdTextureWebAddress2", kString},
    {"iconAdTextureWebAddress3", "iconAdTextureWebAddress3", kString},
    {"iconAdTextureWebAddress4", "iconAdTextureWebAddress4", kString},
    {"smallAdTextureWebAddress1", "smallAdTextureWebAddress1", kString},
    {"smallAdTextureWebAddress2", "smallAdTextureWebAddress2", kString},
    {"smallAdTextureWebAddress3", "smallAdTextureWebAddress3", kString},
    {"smallAdTextureWebAddress4", "smallAdTextureWebAddress4", kString},
    {"iconAdTargetLink1", "iconAdTargetLink1", kString},
    {"iconAdTargetLink2", "iconAdTargetLink2", kString},
    {"iconAdTargetLink3", "iconAdTargetLink3", kString},
    {"iconAdTargetLink4", "iconAdTargetLink4", kString},
    {"smallAdTargetLink1", "smallAdTargetLink1", kString},
    {"smallAdTargetLink2", "smallAdTargetLink2", kString},
    {"smallAdTargetLink3", "smallAdTargetLink3", kString},
    {"smallAdTargetLink4", "smallAdTargetLink4", kString},
    {"largeAdTextureWebAddress1", "largeAdTextureWebAddress1", kString},
    {"largeAdTextureWebAddress2", "largeAdTextureWebAddress2", kString},
    {"largeAdTextureWebAddress3", "largeAdTextureWebAddress3", kString},
    {"largeAdTextureWebAddress4", "largeAdTextureWebAddress4", kString},
    {"exitInterAdTextureWebAddress", "exitInterAdTextureWebAddress", kString},
    {"loadingInterAdTextureWebAddress", "loadingInterAdTextureWebAddress", kString},
    {"failInterAdTextureWebAddress", "failInterAdTextureWebAddress", kString},
    {"pauseInterAdTextureWebAddress", "pauseInterAdTextureWebAddress", kString},
    {"completeInterAdTextureWebAddress", "completeInterAdTextureWebAddress", kString},
    {"exitInterAdTargetLink", "exitInterAdTargetLink", kString},
    {"failInterAdTargetLink", "failInterAdTargetLink", kString},
    {"completeInterAdTargetLink", "completeInterAdTargetLink", kString},
    {"pauseInterAdTargetLink", "pauseInterAdTargetLink", kString},
    {"loadingInterAdTargetLink", "loadingInterAdTargetLink", kString},
};
// clang-format on

TEST(AdFieldList, TheRemoteMappingReadsThePublishedKeysInOrderIntoTheirFields) {
  auto keys = ZorvoRemote::keys();
  // This has to be an ASSERT: the loop indexes kPublished by positions taken from keys, so a
  // longer key list would read past the table's end. A key added or dropped on one side alone
  // already stops the test here.
  ASSERT_EQ(keys.size(), std::size(kPublished));
  for (size_t i = 0; i < keys.size(); ++i) {
    // Adds the row index to each failure below. When two rows are swapped, the indexes show both
    // places where the lists part.
    SCOPED_TRACE(i);
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    // Being EXPECT checks, these let the loop go on, so one run reports every row that differs.
    EXPECT_STREQ(keys[i].key, kPublished[i].key);
    EXPECT_STREQ(keys[i].field, kPublished[i].field);
    // Together with the next check this demands exactly one pointer per row. A kBool row needs
    // boolField set and stringField null, so a row with both set passes here and fails on the next
    // line, and a row with neither fails here.
    EXPECT_EQ(keys[i].boolField != nullptr, kPublished[i].kind == kBool) << kPublished[i].key;
    EXPECT_EQ(keys[i].stringField != nullptr, kPublished[i].kind == kString) << kPublished[i].key;
  }
}

// Splits kAdFields into two collections: names takes every row to catch duplicates, while rows
// takes the non-handle names in list order. The reflected fields must then equal rows position by
// position, and each remote key must name a reflected field. The handles are left out of that
// comparison and are only counted at the end.
TEST(AdFieldList, ReflectionAndTheRemoteKeysComeFromTheSameRows) {
  // Every scene field of the record is a row of the list, in its order, and
  // every remote key's field is a scene field.
  const TypeInfo& type = AdsDataManager::staticType();
  std::vector<std::string> rows;
  std::set<std::string> names;
  for (const AdField& f : kAdFields) {
    // insert returns false in second when the name is already in the set. Handles go in as well,
    // so a scene field that shares its name with a handle is caught too.
    EXPECT_TRUE(names.insert(f.name).second) << "listed twice: " << f.name;
    if (!f.isHandle()) rows.push_back(f.name);
  }
  // Equal sizes keep type.fields[i] in range in the loop below, which is why a mismatch ends the
  // test here.
  ASSERT_EQ(type.fields.size(), rows.size());
  // Comparing by index makes order count: the same names reflected in a different order fail, with
  // the index printed.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(type.fields[i].name, rows[i]) << i;
  // The check runs one way only: a remote key must resolve to a reflected field, but a scene field
  // without a remote key is accepted.
  for (const RemoteKey& k : ZorvoRemote::keys()) EXPECT_NE(type.field(k.field), nullptr) << k.key;
  // Each list row adds at most one entry to rows, so the unsigned difference cannot wrap and
  // equals the number of handles skipped. A list of 86 rows with 80 pushed gives 6. Adding a plain
  // field raises both sizes and leaves the result alone; adding or removing a handle changes it,
  // and this number must follow.
  EXPECT_EQ(kAdFields.size() - rows.size(), 6u) << "the six ad object handles";
}

}  // namespace
}  // namespace tr::test
