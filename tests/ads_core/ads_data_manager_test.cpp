// The ad configuration record: its built-in values, the order of its
// fields, and the one record that lives for the run.
#include "ad_kit_fixture.h"
#include "state/game_session.h"

namespace tr::test {
namespace {

// An empty configuration is loaded, so what is read here are the record's own defaults; other
// tests rely on them, as fullConfig() gives no sizes or positions.
TEST_F(AdKitTest, AFreshRecordHasTheBuiltInSizesAndPositions) {
  ASSERT_NO_FATAL_FAILURE(loadKit());
  AdsDataManager& d = config();
  EXPECT_EQ(d.smallBannerWidth, 320);
  EXPECT_EQ(d.smallBannerHeight, 50);
  EXPECT_EQ(d.mediumBannerWidth, 320);
  EXPECT_EQ(d.mediumBannerHeight, 100);
  EXPECT_EQ(d.largeBannerWidth, 300);
  EXPECT_EQ(d.largeBannerHeight, 250);
  EXPECT_EQ(d.smallBannerPosition, AdPosition::Top);
  EXPECT_EQ(d.mediumBannerPosition, AdPosition::Top);
  EXPECT_EQ(d.largeBannerPosition, AdPosition::Top);
  EXPECT_EQ(d.adaptiveBannerPosition, AdPosition::Bottom);
  // Scene files store a position as its number, like the 0 that means Top in the next test, so
  // renumbering the enum would move banners in existing scenes.
  EXPECT_EQ(int(AdPosition::Center), 6);
  // The primary network's test units are its own "tra-test:" units.
  for (const std::string* unit : {&d.admobBannerTestId, &d.admobInterTestId, &d.admobRewardedTestId, &d.nativeTestId})
    EXPECT_EQ(unit->rfind("tra-test:", 0), 0u) << *unit;
  // Searching backwards from index 0 can match only at the very start, which makes this a prefix
  // check.
  EXPECT_EQ(d.admobTestAppId.rfind("tra-app:", 0), 0u);
  EXPECT_FALSE(d.SplashLoadingAdsOnOff);
  EXPECT_TRUE(d.ExitAds.empty());
  EXPECT_FALSE(d.InterstitialAd);
}

TEST_F(AdKitTest, SceneValuesOverrideTheBuiltInOnes) {
  ASSERT_NO_FATAL_FAILURE(loadKit({{"smallBannerWidth", 468}, {"adaptiveBannerPosition", 0}, {"FailAds", "ZA"},
                                   {"testDeviceIDs", {"tra-device:a", "tra-device:b"}}}));
  EXPECT_EQ(config().smallBannerWidth, 468);
  // A field the scene leaves out keeps its default, even when its sibling is overridden.
  EXPECT_EQ(config().smallBannerHeight, 50);
  EXPECT_EQ(config().adaptiveBannerPosition, AdPosition::Top);
  EXPECT_EQ(config().FailAds, "ZA");
  EXPECT_EQ(config().testDeviceIDs.size(), 2u);
}

TEST_F(AdKitTest, FieldsAreDeclaredInTheRecordsOrder) {
  // --print-ad-config and the scene files read the fields in this order.
  const TypeInfo& t = AdsDataManager::staticType();
  // Must stop the test on a mismatch, since the marks index up to 105, the last of 106 fields. A
  // field inserted at 40 would push smallBannerWidth from 42 to 43 and fail there.
  ASSERT_EQ(t.fields.size(), 106u);
  const std::vector<std::pair<size_t, std::string>> marks = {
      {0, "admobAppID"},           {6, "testDeviceIDs"},        {16, "SplashLoadingAdsOnOff"},
      {21, "ExitAdsOnOff"},        {33, "RewardedAdsOnOff"},     {34, "smallBannerPosition"},
      {37, "adaptiveBannerPosition"}, {42, "smallBannerWidth"},  {48, "admobTestAppId"},
      {52, "nativeTestId"},        {53, "OfflineIconBannerAdsOnOff"}, {62, "OfflinePausegInterstitialAdsOnOff"},
      {67, "smallAdTextureWebAddress1"}, {90, "largeAdTargetLink4"}, {91, "exitInterAdTextureWebAddress"},
      {96, "exitInterAdTargetLink"}, {101, "OfflineExitAds"},   {105, "OfflineLoadingAds"}};
  for (auto& [i, name] : marks) EXPECT_EQ(t.fields[i].name, name) << i;
}

TEST_F(AdKitTest, ASecondRecordFromReloadingTheStartUpSceneIsDestroyedAndTheFirstKeepsItsRemoteValues) {
  ASSERT_NO_FATAL_FAILURE(loadKit({{"FailAds", "A"}, {"interstitialID", "tra-unit:scene"}}));
  AdsDataManager* first = AdsDataManager::Instance.get();
  AdsStarter* firstStarter = AdsStarter::Instance.get();
  // The remote value differs from the scene's "A", so a newcomer overwriting the first record
  // would show up as "A" again at the end.
  remote->deliverForTest({{"FailAds", std::string("ZA")}});
  frames(2);
  ASSERT_EQ(first->FailAds, "ZA");

  ASSERT_TRUE(te->engine->scenes().loadNow(1));
  frames(1);
  EXPECT_EQ(AdsDataManager::Instance.get(), first) << "the record survives a scene load";
  ASSERT_TRUE(te->engine->scenes().loadNow(0));  // the start-up scene again, with its own copy
  // Gives the duplicate's removal time to take effect before the objects are counted.
  frames(2);
  EXPECT_EQ(AdsDataManager::Instance.get(), first);
  EXPECT_EQ(AdsStarter::Instance.get(), firstStarter);
  EXPECT_EQ(first->FailAds, "ZA") << "the newcomer's scene values are dropped";
  EXPECT_EQ(te->world().findObjectsOfType<AdsDataManager>(true).size(), 1u) << "the copy's object is gone";
  // The controller sits on the same object as the record, so a single one left means the whole
  // copied object went, not just its record.
  EXPECT_EQ(te->world().findObjectsOfType<AdsController>(true).size(), 1u);
}

TEST_F(AdKitTest, IsAdsInitStaysFalseUntilThePrimaryNetworkReportsWhateverTheSwitchesSay) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.initCompletes = false;
  platform->setSim(sim);
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  starter().InitAds();
  // The condition never holds, so this simply runs frames for 0.3 s of real time, giving the
  // network's worker thread a chance to report. The false result is expected and ignored.
  until([] { return false; }, 0.3);
  EXPECT_FALSE(GameSession::current().isAdsInit);
  // The requests are made all the same.
  EXPECT_TRUE(config().InterstitialAd);
  EXPECT_TRUE(config().smallBanner);
}

}  // namespace
}  // namespace tr::test
