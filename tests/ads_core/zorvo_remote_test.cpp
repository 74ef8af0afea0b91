// The remote settings mapping: 80 keys (the 79 published and the cool-down) copied over the ad configuration at
// every report, absent keys leaving their fields as they are.
#include "ad_kit_fixture.h"
#include "ads/core/ZorvoRemote.h"

namespace tr::test {
namespace {

// Every field's value, as the record dumps it, by name.
nlohmann::json dump(const AdsDataManager& d) { return AdsDataManager::staticType().dumpFields(&d); }

TEST_F(AdKitTest, TheKeysInTheirOrderWithAdMobAppIDFeedingAdmobAppID) {
  auto keys = ZorvoRemote::keys();
  // The count and the spot checks pin the order too: index 32 is "PauseAds" and 33 "CompleteAds",
  // so an entry inserted or dropped before them moves them and fails.
  ASSERT_EQ(keys.size(), 80u);
  EXPECT_STREQ(keys[0].key, "adMobAppID");
  EXPECT_STREQ(keys[2].key, "adMobTestMode_RealAdUnits");
  EXPECT_STREQ(keys[3].key, "adMobTestMode_TestAdUnits");
  EXPECT_STREQ(keys[32].key, "PauseAds");
  EXPECT_STREQ(keys[33].key, "CompleteAds");
  EXPECT_STREQ(keys[49].key, "iconAdTextureWebAddress1");
  EXPECT_STREQ(keys[78].key, "loadingInterAdTargetLink");

  // A report carrying every key, each with a value of its own, reaches
  // every mapped field; nothing else changes.
  ASSERT_NO_FATAL_FAILURE(loadKit({{"ExitAds", "Z"}, {"largeAdTargetLink1", "scene-link"}}));
  nlohmann::json before = dump(config());
  RemoteValues values;
  // Each entry points at its field through a member pointer, and which one is set gives the type:
  // boolField, intField, or a string when neither is. The bool and integer values are made from
  // the live field, so they are sure to differ from it.
  for (const RemoteKey& k : keys) {
    if (k.boolField)
      values[k.key] = !(config().*k.boolField);
    else if (k.intField)
      values[k.key] = int64_t(config().*k.intField + 7);
    else if (std::string_view(k.field).ends_with("InterAdTargetLink"))
      values[k.key] = std::string("https://example.com/") + k.key;  // an address the opener takes
    else
      values[k.key] = std::string("remote:") + k.key;
  }
  remote->deliverForTest(values);
  frames(2);
  nlohmann::json after = dump(config());
  EXPECT_EQ(config().admobAppID, "remote:adMobAppID");
  // Counting over the whole dump catches two mistakes at once: a key that reaches no field, and
  // two keys feeding the same field, where 80 keys would change only 79.
  int changed = 0;
  for (auto& [name, v] : after.items())
    if (v != before[name]) ++changed;
  EXPECT_EQ(changed, 80);
  EXPECT_EQ(config().ExitAds, "Z") << "no remote key";
  EXPECT_EQ(config().largeAdTargetLink1, "scene-link") << "no remote key";
  EXPECT_EQ(config().smallBannerWidth, 320);
}

TEST_F(AdKitTest, AReportWithNoKeysLeavesEveryFieldAsItWas) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  nlohmann::json before = dump(config());
  remote->deliverForTest({});
  frames(2);
  // Shows that the report did arrive, so the equal dumps mean it changed nothing and not that it
  // was never delivered.
  EXPECT_EQ(remote->reportsDelivered(), 1);
  EXPECT_EQ(dump(config()), before);
}

TEST_F(AdKitTest, AReportWithOnlyFailAdsChangesOnlyFailAds) {
  // The two offline switches start as true so that an absent key read as false would show; FailAds
  // starts as "AZ" so that "Z" is a real change.
  ASSERT_NO_FATAL_FAILURE(loadKit({{"FailAds", "AZ"}, {"OfflineIconBannerAdsOnOff", true},
                                   {"OfflineIconBannerAdsOnOff_1", true}}));
  nlohmann::json before = dump(config());
  remote->deliverForTest({{"FailAds", std::string("Z")}});
  frames(2);
  nlohmann::json after = dump(config());
  for (auto& [name, v] : after.items()) {
    if (name != "FailAds") {
      EXPECT_EQ(v, before[name]) << name;
    }
  }
  EXPECT_EQ(config().FailAds, "Z");
  EXPECT_TRUE(config().OfflineIconBannerAdsOnOff);
  EXPECT_TRUE(config().OfflineIconBannerAdsOnOff_1);
}

// An empty string counts as a value, so "ZA" becomes "". The text "false" for a bool and the
// integer 7 for a string are not converted. The fields are loaded with values of their own first,
// so that keeping a value can be told from clearing it.
TEST_F(AdKitTest, AnEmptyStringReplacesTheFieldAndAValueOfTheWrongTypeLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(loadKit({{"PauseAds", "ZA"}, {"interstitialID", "tra-unit:scene"}, {"FailAdsOnOff", true}}));
  remote->deliverForTest({{"PauseAds", std::string()}, {"FailAdsOnOff", std::string("false")},
                          {"interstitialID", int64_t(7)}});
  frames(2);
  EXPECT_EQ(config().PauseAds, "");
  EXPECT_TRUE(config().FailAdsOnOff) << "a string is no bool: the getter gives the default";
  EXPECT_EQ(config().interstitialID, "tra-unit:scene");
}

TEST_F(AdKitTest, AWrongTypeWarnsOncePerKeyWithTheKeyAndBothTypes) {
  ASSERT_NO_FATAL_FAILURE(loadKit({{"SmallBannerAdsOnOff", true}}));
  LogCapture log;
  remote->deliverForTest({{"SmallBannerAdsOnOff", std::string("false")}, {"FailAds", true}});
  frames(2);
  EXPECT_TRUE(config().SmallBannerAdsOnOff);
  EXPECT_EQ(log.count("\"SmallBannerAdsOnOff\" is a string, expected a bool; the value is ignored"), 1);
  EXPECT_EQ(log.count("\"FailAds\" is a bool, expected a string; the value is ignored"), 1);
}

// What the mapping refuses, with a warning naming the key: an interstitial
// address the system would not open, an integer out of its field's range.
struct RefusedCase {
  const char* name;
  const char* key;
  RemoteValue value;
  const char* warning;
};

class RemoteRefuses : public AdKitTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RemoteRefuses, TheFieldKeepsItsValue) {
  const RefusedCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(loadKit({{"failInterAdTargetLink", "https://example.com/fail"},
                                   {"InterstitialCooldownSeconds", 45}}));
  // The whole record is compared, not just the named field, so a refused value that strayed into
  // another field would also be caught.
  const nlohmann::json before = AdsDataManager::staticType().dumpFields(&config());
  LogCapture log;
  remote->deliverForTest({{c.key, c.value}});
  frames(2);
  EXPECT_EQ(AdsDataManager::staticType().dumpFields(&config()), before);
  EXPECT_TRUE(log.contains(c.warning, LogLevel::Warning)) << c.warning;
}

// The large cool-down is 1 << 40 = 1099511627776, whose low 32 bits are all zero: cut to 32 bits
// before the range check it would pass for 0, so the check has to see the full 64-bit value. The
// text "45" equals the 45 already loaded, so in that row it is the warning that shows it was not
// converted.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteRefuses,
    ::testing::Values(
        RefusedCase{"AFileAddress", "failInterAdTargetLink", std::string("file:///etc/passwd"),
                    "\"failInterAdTargetLink\": 'file:///etc/passwd' is not an http, https or market address"},
        RefusedCase{"AScriptAddress", "pauseInterAdTargetLink", std::string("javascript:alert(1)"),
                    "\"pauseInterAdTargetLink\": 'javascript:alert(1)' is not"},
        RefusedCase{"ANegativeCooldown", "InterstitialCooldownSeconds", int64_t(-5),
                    "\"InterstitialCooldownSeconds\": -5 is out of range"},
        RefusedCase{"ACooldownPast32Bits", "InterstitialCooldownSeconds", int64_t(1) << 40,
                    "\"InterstitialCooldownSeconds\": 1099511627776 is out of range"},
        RefusedCase{"ACooldownAsText", "InterstitialCooldownSeconds", std::string("45"),
                    "\"InterstitialCooldownSeconds\" is a string, expected an integer"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(AdKitTest, AStoreAddressAndAnIntegerCooldownAreTaken) {
  ASSERT_NO_FATAL_FAILURE(loadKit());
  remote->deliverForTest({{"failInterAdTargetLink", std::string("market://details?id=com.example.dune")},
                          {"InterstitialCooldownSeconds", int64_t(20)}});
  frames(2);
  EXPECT_EQ(config().failInterAdTargetLink, "market://details?id=com.example.dune");
  EXPECT_EQ(config().InterstitialCooldownSeconds, 20);
}

TEST_F(AdKitTest, EveryReportMapsAgainAndALaterSplashSwitchRequestsNoInterstitial) {
  ASSERT_NO_FATAL_FAILURE(loadKit({{"SplashLoadingAds", "A"}, {"interstitialID", "tra-unit:inter"}}));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  frames(30);  // RequestAds has run, with the splash placement off
  // The starting point matters: the id and the priority string are set and only the switch is off,
  // so the switch alone explains the missing interstitial.
  ASSERT_FALSE(config().InterstitialAd);
  remote->deliverForTest({{"SplashLoadingAdsOnOff", true}});
  frames(30);
  EXPECT_TRUE(config().SplashLoadingAdsOnOff);
  EXPECT_FALSE(config().InterstitialAd) << "requests happen only at start-up or after a close";
  LogCapture log;
  // The switch now reads true and the string is "A", so the call gets as far as the primary
  // network and fails there on the missing object. A switch still off would log no error.
  controller().ShowSplashLoadingAds();
  EXPECT_TRUE(log.contains("no primary interstitial exists", LogLevel::Error));

  // The same values reported again are copied again.
  config().FailAds = "changed locally";
  remote->deliverForTest({{"FailAds", std::string("AZ")}});
  frames(2);
  EXPECT_EQ(config().FailAds, "AZ");
}

}  // namespace
}  // namespace tr::test
