// Cross-promotion interstitials: the picture and the address of each show
// for each display mode, the switch, stacking, the close control, the
// canvas chosen, and the scene trigger on a panel.
#include "promo_fixture.h"

namespace tr::test {
namespace {

// Drives the manager's show operations, directly or through a trigger on a panel, and then
// inspects the interstitials left on the canvas. failSetUp loads the scene and gives the
// configured side and the built-in side different pictures and addresses, so a mixed-up choice is
// visible. The result is read back through shownAds, and from there creativeOf gives the button to
// press and pictureOf the image to compare. The addresses opened are collected class-wide by Os,
// so checks on them need a cleared list first.
class InterstitialTest : public PromoTest {
 protected:
  // The interstitials standing on the canvas, oldest first.
  std::vector<GameObject*> shownAds() const {
    // Child order stands for age here: a newer interstitial is expected behind the older ones in
    // the list. One that is inactive but not yet destroyed is left out.
    std::vector<GameObject*> out;
    for (const ObjectRef& c : at("Canvas")->children())
      if (c && c->name().rfind("TestInter", 0) == 0 && c->activeInHierarchy()) out.push_back(c.get());
    return out;
  }
  // Both helpers use the found child without a null check, so the object passed in must have the
  // template's Creative child.
  static Button* creativeOf(GameObject* ad) { return ad->findChild("Creative")->getComponent<Button>(); }
  static std::shared_ptr<Texture> pictureOf(GameObject* ad) {
    return ad->findChild("Creative")->getComponent<Image>()->sprite;
  }
  void failSetUp(const char* mode, bool loaded) {
    // The scene has to be loaded first, because config(), manager() and dealer() dereference
    // pointers that load() fills in.
    load();
    config().OfflineFailInterstitialAdsOnOff = true;
    config().OfflineFailAds = mode;
    config().failInterAdTargetLink = "https://store.example/configured";
    manager().APK_FailInterTexture = builtIn;
    manager().APK_FailInterLink = "https://store.example/built-in";
    dealer().failInterAdTexture = creative;
    dealer().failInterAdTextureLoaded = loaded;
  }

  // Pictures are compared as shared pointers, so a test passes only for this very texture, not for
  // another one of the same colour.
  std::shared_ptr<Texture> builtIn = solid(Color(0, 1, 0, 1));
  std::shared_ptr<Texture> creative = solid(Color(1, 0, 1, 1));
};

struct ModeCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* mode;
  bool loaded;
  bool showsCreative;
};

class InterstitialMode : public InterstitialTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InterstitialMode, ChoosesPictureAndAddress) {
  const ModeCase& c = GetParam();
  failSetUp(c.mode, c.loaded);
  manager().ShowFailAd();
  auto ads = shownAds();
  // Fatal on purpose: the lines below index ads[0].
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(pictureOf(ads[0]), c.showsCreative ? creative : builtIn);
  creativeOf(ads[0])->click();
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], c.showsCreative ? "https://store.example/configured" : "https://store.example/built-in")
      << "opened unchanged, nothing appended";
}

// Only the exact text "OnOff" together with a loaded creative selects the creative. The second row
// shows that the mode alone is not enough, and the last three that a loaded creative alone is not
// either.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialMode,
                         ::testing::Values(ModeCase{"OnOffWithTheCreative", "OnOff", true, true},
                                           ModeCase{"OnOffWithoutTheCreative", "OnOff", false, false},
                                           ModeCase{"OffOnWithTheCreative", "OffOn", true, false},
                                           ModeCase{"EmptyModeActsAsOffOn", "", true, false},
                                           ModeCase{"UnknownModeActsAsOffOn", "Sometimes", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, SwitchOffCreatesNothing) {
  failSetUp("OnOff", true);
  config().OfflineFailInterstitialAdsOnOff = false;
  // Counted after the scene is loaded, so only objects made by the call matter. The count would
  // also catch one created inactive or outside the canvas, which shownAds cannot see.
  const size_t objects = t.world().objectCount();
  manager().ShowFailAd();
  t.frames(1);
  EXPECT_EQ(t.world().objectCount(), objects);
  EXPECT_TRUE(shownAds().empty());
}

TEST_F(InterstitialTest, TwoCallsStackTwoEachWithItsOwnTapAction) {
  failSetUp("OnOff", true);
  manager().ShowFailAd();
  dealer().failInterAdTextureLoaded = false;  // the second one falls back
  manager().ShowFailAd();
  t.frames(1);
  auto ads = shownAds();
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[1], at("Canvas")->children().back().get()) << "the newer one on top";
  EXPECT_EQ(pictureOf(ads[0]), creative);
  EXPECT_EQ(pictureOf(ads[1]), builtIn);
  // The creative is 1120x630 and centred, so the middle of the 1280x720 canvas lies inside both
  // interstitials and only stacking order decides.
  EXPECT_EQ(UiSystem::hitTest(Vec2(640, 360)), creativeOf(ads[1])) << "a tap reaches the top one";
  creativeOf(ads[1])->click();
  // The lower creative is covered, so its button is clicked directly instead of through the
  // screen. It must still open the configured address although the loaded flag has been cleared
  // since it was shown.
  creativeOf(ads[0])->click();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example/built-in", "https://store.example/configured"}));
}

TEST_F(InterstitialTest, ItsCloseControlRemovesOnlyThatOne) {
  failSetUp("OffOn", false);
  manager().ShowFailAd();
  manager().ShowFailAd();
  t.frames(1);
  ASSERT_EQ(shownAds().size(), 2u);
  // A reference rather than a raw pointer, because it is tested after the object has been
  // destroyed.
  ObjectRef top = shownAds()[1];
  // With its pivot and anchor at the top right, the control spans 1200 to 1260 across and 640 to
  // 700 up on a 1280x720 canvas, so the centre is (1230, 670).
  const Vec2 close = top->findChild("Close")->getComponent<RectTransform>()->rect().center();
  // Both close controls lie at the same spot, so this makes sure the tap will reach the upper one.
  ASSERT_EQ(UiSystem::hitTest(close), top->findChild("Close")->getComponent<Button>());
  ASSERT_TRUE(UiSystem::tap(close));
  EXPECT_EQ(shownAds().size(), 1u) << "gone from the screen at once";
  t.frames(1);
  EXPECT_FALSE(top) << "and destroyed at the end of the frame";
  EXPECT_TRUE(opened().empty()) << "closing opens nothing";
}

TEST_F(InterstitialTest, EachMomentReadsItsOwnSwitchModeAndImages) {
  load();
  using M = OfflineAdsShowManager;
  // Pointers to members let one loop run the same steps for four moments. The fail moment is left
  // to the tests above.
  struct Row {
    void (M::*show)();
    bool AdsDataManager::*onOff;
    std::string AdsDataManager::*mode;
    std::string AdsDataManager::*link;
    bool OfflineAdDealer::*loaded;
    std::shared_ptr<Texture> OfflineAdDealer::*image;
  } rows[] = {
      {&M::ShowLoadingAd, &AdsDataManager::OfflineLoadingInterstitialAdsOnOff, &AdsDataManager::OfflineLoadingAds,
       &AdsDataManager::loadingInterAdTargetLink, &OfflineAdDealer::loadingInterAdTextureLoaded,
       &OfflineAdDealer::loadingInterAdTexture},
      {&M::ShowPauseAd, &AdsDataManager::OfflinePausegInterstitialAdsOnOff, &AdsDataManager::OfflinePauseAds,
       &AdsDataManager::pauseInterAdTargetLink, &OfflineAdDealer::pauseInterAdTextureLoaded,
       &OfflineAdDealer::pauseInterAdTexture},
      {&M::ShowCompleteAd, &AdsDataManager::OfflineCompleteInterstitialAdsOnOff,
       &AdsDataManager::OfflineCompleteAds, &AdsDataManager::completeInterAdTargetLink,
       &OfflineAdDealer::completeInterAdTextureLoaded, &OfflineAdDealer::completeInterAdTexture},
      {&M::ShowExitAd, &AdsDataManager::OfflineExitInterstitialAdsOnOff, &AdsDataManager::OfflineExitAds,
       &AdsDataManager::exitInterAdTargetLink, &OfflineAdDealer::exitInterAdTextureLoaded,
       &OfflineAdDealer::exitInterAdTexture},
  };
  // Switches of earlier rows stay on, so a moment that read an earlier row's switch would already
  // show something at the first check.
  for (const Row& r : rows) {
    Os::clearOpened();
    (manager().*r.show)();
    EXPECT_TRUE(shownAds().empty()) << "off until its own switch is on";
    config().*r.onOff = true;
    config().*r.mode = "OnOff";
    // The row's index keeps links apart: the third row, ShowCompleteAd, gets an address ending in
    // "/2".
    config().*r.link = "https://store.example/" + std::to_string(&r - rows);
    auto picture = solid(Color(0.1f * float(&r - rows), 0, 1, 1));
    dealer().*r.image = picture;
    dealer().*r.loaded = true;
    (manager().*r.show)();
    auto ads = shownAds();
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(pictureOf(ads[0]), picture);
    creativeOf(ads[0])->click();
    EXPECT_EQ(opened(), std::vector<std::string>{config().*r.link});
    // Clears the canvas for the next row, which begins by expecting no interstitial; the frame
    // lets the destruction finish.
    ads[0]->setActive(false);
    t.world().destroy(ads[0]->ref());
    t.frames(1);
  }
}

TEST_F(InterstitialTest, NoCanvasShowsNothing) {
  failSetUp("OffOn", false);
  // This is the scene's one canvas, so with it inactive there is nowhere to put an interstitial,
  // and not even a detached object may be created.
  at("Canvas")->setActive(false);
  const size_t objects = t.world().objectCount();
  manager().ShowFailAd();
  EXPECT_EQ(t.world().objectCount(), objects);
}

TEST_F(InterstitialTest, TheTopmostCanvasReceivesIt) {
  json hud = {{"name", "Hud"}, {"components", {fill()}}};
  load(json::array({hud}));
  // A second canvas drawn over the first.
  GameObject* over = t.engine->createObject("Over");
  // The first canvas sets no sorting order in its scene data, so 5 is meant to place this one
  // above it.
  over->addComponent<Canvas>()->sortingOrder = 5;
  config().OfflineExitInterstitialAdsOnOff = true;
  manager().ShowExitAd();
  // shownAds looks only under "Canvas", so the new canvas is checked by its own child count.
  ASSERT_EQ(over->childCount(), 1u);
  EXPECT_TRUE(shownAds().empty());
}

TEST_F(InterstitialTest, APanelTriggerShowsTheMomentEachTimeThePanelOpens) {
  // The panel starts inactive so that loading the scene does not count as opening it. The trigger
  // names the operation to call as text.
  json panel = {{"name", "PausePanel"},
                {"active", false},
                {"components", {fill()}},
                {"children", {{{"name", "Promo"}, {"components", {{{"type", "OfflineInterAdMoment"},
                                                                   {"showAd", "ShowPauseAd"}}}}}}}};
  load(json::array({panel}));
  config().OfflinePausegInterstitialAdsOnOff = true;
  t.frames(1);
  EXPECT_TRUE(shownAds().empty()) << "nothing while the panel is hidden";
  GameObject* p = at("Canvas/PausePanel");
  p->setActive(true);
  t.frames(1);  // the moment waits for the end of the frame its panel opened in
  EXPECT_EQ(shownAds().size(), 1u);
  // Closing and reopening within one frame counts as a new opening. The first interstitial stands
  // on the canvas and not under the panel, so hiding the panel leaves it there and the total
  // becomes two.
  p->setActive(false);
  p->setActive(true);
  t.frames(1);
  EXPECT_EQ(shownAds().size(), 2u);
}

TEST_F(InterstitialTest, ASecondManagerDestroysItsOwnObject) {
  load();
  GameObject* copy = t.engine->createObject("AdKitCopy");
  ObjectRef copyRef = copy;
  copy->addComponent<OfflineAdsShowManager>();
  copy->addComponent<OfflineAdDealer>();
  // Checked before any frame runs: adding the second pair must not take over the class-wide
  // instances even for a moment.
  EXPECT_EQ(OfflineAdsShowManager::Instance.get(), &manager());
  EXPECT_EQ(OfflineAdDealer::Instance.get(), &dealer());
  t.frames(1);
  // The whole object goes, not just its components.
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(OfflineAdsShowManager::Instance);
}

}  // namespace
}  // namespace tr::test
