// The cross-promotion content of the game's own scenes: every slot and
// interstitial moment is wired to real templates, built-in pictures and
// packages; and GetAds is called once the ad configuration holds this run's
// values (after the remote settings' report that ends their fetch, or at
// once without a remote settings service).
#include <set>

#include "ads/promo/OfflineAdsStarter.h"
#include "ads/promo/OfflineInterAdMoment.h"
#include "platform/net/remote_settings.h"
#include "promo_fixture.h"

namespace tr::test {
namespace {

// Runs the engine on the project's real asset folder instead of generated files, and checks that
// the promo content in its scenes is complete. SetUp clears the class-wide instances and reads the
// build list, which open() needs to turn a scene name into an index. The first tests walk tables
// of object paths and inspect the components found there. The last two run frames to see when the
// starter calls GetAds, without and with a remote settings service.
class PromoScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsDataManager::Instance.reset();
    OfflineAdDealer::Instance.reset();
    OfflineAdsShowManager::Instance.reset();
    EngineOptions o;
    o.headless = true;
    o.assetDir = TR_ASSET_DIR;
    // Keeps preferences in memory, so runs neither read nor leave stored values.
    o.inMemoryPrefs = true;
    engine = std::make_unique<Engine>(o);
    std::string err;
    ASSERT_TRUE(engine->scenes().loadBuildList(&err)) << err;
  }
  void TearDown() override {
    engine.reset();
    AdsDataManager::Instance.reset();
    OfflineAdDealer::Instance.reset();
    OfflineAdsShowManager::Instance.reset();
  }
  void open(const std::string& scene) {
    // A failure here ends only open(); the caller continues and then fails on its own checks for
    // the objects it expects.
    ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf(scene))) << scene;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(PromoScenes, EverySlotHasATemplateAPictureAndAPackage) {
  // Paths are spelled out, so renaming or moving a slot in a scene must be followed here.
  struct Expect {
    const char* scene;
    std::vector<std::string> slots;
  } scenes[] = {
      {"MainMenu",
       {"Canvas/HomePanel/PromoIcon_1", "Canvas/HomePanel/PromoIcon_2", "Canvas/HomePanel/PromoIcon_3",
        "Canvas/HomePanel/PromoIcon_4"}},
      {"garage",
       {"Canvas/GaragePanel/PromoSmall_1", "Canvas/GaragePanel/PromoSmall_2", "Canvas/ModePanel/PromoSmall_3",
        "Canvas/SkyPanel/PromoSmall_4"}},
      {"Level",
       {"Canvas/LevelFailedPanel/PromoLarge_1", "Canvas/LevelFailedPanel/PromoLarge_2",
        "Canvas/LevelPausePanel/PromoLarge_3", "Canvas/LevelPausePanel/PromoLarge_4"}},
  };
  // Collected across all three scenes, because the twelve types are spread over them, four to a
  // scene.
  std::set<int> types;
  for (const Expect& e : scenes) {
    open(e.scene);
    for (const std::string& path : e.slots) {
      SCOPED_TRACE(std::string(e.scene) + ": " + path);
      GameObject* o = UiSystem::findPath(path);
      ASSERT_NE(o, nullptr);
      auto* slot = o->getComponent<OfflineAdOnOffController>();
      ASSERT_NE(slot, nullptr);
      types.insert(int(slot->whichAd));
      GameObject* tpl = slot->adTemplate.get();
      ASSERT_NE(tpl, nullptr);
      EXPECT_NE(tpl->getComponent<RectTransform>(), nullptr);
      // Image and button must sit on the template's root, where the slot tests also read them.
      EXPECT_NE(tpl->getComponent<Image>(), nullptr);
      EXPECT_NE(tpl->getComponent<Button>(), nullptr);
      EXPECT_NE(slot->adPos.get(), nullptr);
      ASSERT_NE(slot->adTexture, nullptr);
      EXPECT_GT(slot->adTexture->width, 0);
      // A search limited to position 0 is a test for a prefix; the rest of the package name is
      // free.
      EXPECT_EQ(slot->packageName.rfind("com.example.", 0), 0u);
      EXPECT_EQ(slot->storePageAddress, "https://play.google.com/store/apps/details?id=");
    }
  }
  // Twelve slots are visited, so twelve distinct values mean that no type is used twice.
  EXPECT_EQ(types.size(), 12u) << "each of the twelve slot types once";
}

TEST_F(PromoScenes, TheStartUpSceneCarriesTheCacheTheManagerAndTheStarter) {
  open("Startup");
  OfflineAdsShowManager* m = OfflineAdsShowManager::Instance.get();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(OfflineAdDealer::Instance.get(), nullptr);
  // The starter must be on the same object as the manager; the tests below look it up on the
  // cache's object.
  EXPECT_NE(m->gameObject().getComponent<OfflineAdsStarter>(), nullptr);
  ASSERT_NE(m->OfflineInterAd.get(), nullptr);
  EXPECT_NE(m->OfflineInterAd.get()->getComponentInChildren<Button>(true), nullptr);
  for (const auto& tex : {m->APK_PauseInterTexture, m->APK_LoadingInterTexture, m->APK_FailInterTexture,
                          m->APK_CompleteInterTexture, m->APK_ExitInterTexture}) {
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 1280);
  }
  // These hold a complete address including the package, unlike a slot, which keeps the store
  // address and the package in separate fields.
  for (const auto& link : {m->APK_PauseInterLink, m->APK_LoadingInterLink, m->APK_FailInterLink,
                           m->APK_CompleteInterLink, m->APK_ExitInterLink})
    EXPECT_EQ(link.rfind("https://play.google.com/store/apps/details?id=com.example.", 0), 0u) << link;
}

TEST_F(PromoScenes, EachMomentNamesAShowOperation) {
  // The two exit panels belong to different scenes and are listed separately; each scene is opened
  // again for every row.
  struct Expect {
    const char* scene;
    const char* path;
    const char* op;
  } moments[] = {{"MainMenu", "Canvas/ExitPanel/PromoInterstitial", "ShowExitAd"},
                 {"garage", "Canvas/ExitPanel/PromoInterstitial", "ShowExitAd"},
                 {"garage", "Canvas/LoadingPanel/PromoInterstitial", "ShowLoadingAd"},
                 {"Level", "Canvas/LevelFailedPanel/PromoInterstitial", "ShowFailAd"},
                 {"Level", "Canvas/LevelPausePanel/PromoInterstitial", "ShowPauseAd"},
                 {"Level", "Canvas/LevelCompletePanel/PromoInterstitial", "ShowCompleteAd"}};
  for (const Expect& e : moments) {
    SCOPED_TRACE(std::string(e.scene) + ": " + e.path);
    open(e.scene);
    GameObject* o = UiSystem::findPath(e.path);
    ASSERT_NE(o, nullptr);
    auto* m = o->getComponent<OfflineInterAdMoment>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->showAd, e.op);
    // The operation is found by its name at run time, so a misspelt one would not be noticed by
    // the compiler. This looks it up in the manager's own type.
    EXPECT_NE(OfflineAdsShowManager::staticType().op(m->showAd), nullptr);
  }
}

TEST_F(PromoScenes, WithoutRemoteSettingsGetAdsIsCalledAtOnce) {
  open("Startup");
  auto* starter = OfflineAdDealer::Instance->gameObject().getComponent<OfflineAdsStarter>();
  ASSERT_NE(starter, nullptr);
  // Two frames are enough for "at once"; the starter need not act while the scene is still
  // loading.
  engine->runFrames(2);
  EXPECT_TRUE(starter->called());
}

TEST_F(PromoScenes, WithRemoteSettingsGetAdsWaitsForTheReportThatEndsTheFetch) {
  RemoteSettingsOptions ro;
  // The service must not begin by itself, so that the only report is the one delivered below.
  ro.autoStart = false;
  auto service = std::make_unique<RemoteSettingsService>(*engine, ro);
  RemoteSettingsService* settings = service.get();
  // Added before the scene opens: with no service present the starter would call GetAds right
  // away, as the test above shows.
  engine->addSystem(std::move(service));
  open("Startup");
  auto* starter = OfflineAdDealer::Instance->gameObject().getComponent<OfflineAdsStarter>();
  ASSERT_NE(starter, nullptr);
  // Many more frames than the two allowed without a service, so a starter that merely delayed its
  // call would be caught.
  engine->runFrames(30);
  EXPECT_FALSE(starter->called()) << "no report yet";
  // The content hardly matters here; it is the arrival of a report that lets the starter go on.
  settings->deliverForTest({{"OfflineFailInterstitialAdsOnOff", true}});
  engine->runFrames(3);
  EXPECT_TRUE(starter->called());
}

}  // namespace
}  // namespace tr::test
