// The banner components: which fixed-size banners end visible and where,
// and the adaptive banner's switch per panel.
#include "ad_kit_fixture.h"
#include "state/game_session.h"
#include "ads/core/AdaptiveBannerController.h"
#include "ads/core/BannerFunctions.h"
#include "ads/core/BannerTransformer.h"
#include "ads/core/Vesk_BannerFunctions.h"
#include "ads/core/Vesk_BannerTransformer.h"
#include "platform/ui/button.h"

namespace tr::test {
namespace {

// Each test starts with isAdsInit true, all banners loaded, the three fixed-size ones hidden and
// the adaptive one shown. Tests about hiding call showAll() first, as hidden banners would
// otherwise prove nothing.
class Banners : public AdKitTest {
 protected:
  void SetUp() override {
    // Has to come first, as it creates the engine and the platform that loadKit() uses.
    AdKitTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
    ASSERT_NO_FATAL_FAILURE(startAndLoad());
    ASSERT_TRUE(until([&] { return config().largeBanner->isLoaded() && config().adaptiveBanner->isLoaded(); }));
  }
  // "S", "M", "L": the fixed-size banners shown now, in that order.
  std::string visible() {
    std::string s;
    if (config().smallBanner->isShown()) s += "S";
    if (config().mediumBanner->isShown()) s += "M";
    if (config().largeBanner->isShown()) s += "L";
    return s;
  }
  void showAll() {
    for (BannerHandle* b : {&config().smallBanner, &config().mediumBanner, &config().largeBanner}) (*b)->show();
  }
  // Pass false to get the component on an inactive object: its fields can then be set before
  // setActive(true) triggers its first run.
  template <class T>
  T* make(bool active = true) {
    GameObject* o = te->engine->createObject(T::typeName());
    o->setActive(active);
    return o->addComponent<T>();
  }
};

using TB = BannerFunctions::TargetBanner;

TEST_F(Banners, AListRunHidesTheUnlistedBannersAndPlacesTheListedOnes) {
  showAll();
  auto* f = make<BannerFunctions>();
  // The last entry's target, 7, names no banner and must be skipped without disturbing the other
  // two. The small banner is not listed, so it goes from shown to hidden.
  f->bannerData = {{TB::mediumBanner, AdPosition::BottomLeft}, {TB::largeBanner, AdPosition::Center},
                   {TB(7), AdPosition::Top}};
  f->ShowBannerAds();
  EXPECT_EQ(visible(), "ML");
  EXPECT_EQ(config().mediumBanner->anchor(), BannerAnchor::BottomLeft);
  EXPECT_EQ(config().largeBanner->anchor(), BannerAnchor::Center);
  EXPECT_TRUE(config().adaptiveBanner->isShown()) << "the adaptive banner is not touched";
}

TEST_F(Banners, AnEmptyListHidesAllThreeAndABannerListedTwiceEndsAtItsLastPosition) {
  showAll();
  auto* f = make<BannerFunctions>();
  f->ShowBannerAds();
  EXPECT_EQ(visible(), "");
  // Entries are applied in list order, so TopLeft is set first and BottomRight then replaces it.
  f->bannerData = {{TB::smallBanner, AdPosition::TopLeft}, {TB::smallBanner, AdPosition::BottomRight}};
  f->ShowBannerAds();
  EXPECT_EQ(visible(), "S");
  EXPECT_EQ(config().smallBanner->anchor(), BannerAnchor::BottomRight);
}

TEST_F(Banners, AListRunBeforeTheNetworkCompletedChangesNothing) {
  showAll();
  // The banners are loaded and shown, so this flag alone can hold the runs back.
  GameSession::current().isAdsInit = false;
  auto* f = make<BannerFunctions>();
  f->bannerData = {{TB::smallBanner, AdPosition::Center}};
  f->ShowBannerAds();
  // Its list is empty, which would hide all three banners if it ran; "SML" below therefore covers
  // this component too.
  auto* t = make<BannerTransformer>(false);
  t->gameObject().setActive(true);
  EXPECT_EQ(visible(), "SML") << "not even the hiding step";
  EXPECT_EQ(config().smallBanner->anchor(), BannerAnchor::Top);
}

TEST_F(Banners, BannerTransformerRunsItsListWhenItsPanelIsShownOrHidden) {
  auto* shown = make<BannerTransformer>(false);
  shown->bannerData = {{TargetBanner::largeBanner, AdPosition::Bottom}};
  shown->gameObject().setActive(true);
  EXPECT_EQ(visible(), "L");

  // Brings back all three, so that the run on hiding has something to hide. The first panel stays
  // active and does not run again.
  showAll();
  auto* hidden = make<BannerTransformer>(false);
  hidden->showStatus = ShowStatus::OnPanelHidden;
  hidden->bannerData = {{TargetBanner::smallBanner, AdPosition::TopRight}};
  hidden->gameObject().setActive(true);
  EXPECT_EQ(visible(), "SML") << "showing its panel changes nothing";
  hidden->gameObject().setActive(false);
  EXPECT_EQ(visible(), "S");
  EXPECT_EQ(config().smallBanner->anchor(), BannerAnchor::TopRight);
}

TEST_F(Banners, ASingleTargetPressShowsItsBannerAndHidesTheOtherTwo) {
  showAll();
  GameObject* o = te->engine->createObject("Button");
  // Built while inactive, so the target is in place before the component is first switched on.
  o->setActive(false);
  auto* button = o->addComponent<Button>();
  auto* v = o->addComponent<Vesk_BannerFunctions>();
  v->targetBanner = Vesk_BannerFunctions::TargetBanner::mediumBanner;
  o->setActive(true);
  o->setActive(false);
  o->setActive(true);  // switched on twice: the press does the same
  button->click();
  EXPECT_EQ(visible(), "M");
  EXPECT_EQ(config().mediumBanner->anchor(), BannerAnchor::Top) << "single-target runs move nothing";

  // With its switch off a press changes nothing at all, not even the others.
  showAll();
  config().LargeBannerAdsOnOff = false;
  // The target is changed without switching the object off and on, so the press must read it at
  // that moment.
  v->targetBanner = Vesk_BannerFunctions::TargetBanner::largeBanner;
  button->click();
  EXPECT_EQ(visible(), "SML");

  // NoBanner differs from a target whose switch is off: it hides all three, where the other leaves
  // them as they are.
  v->targetBanner = Vesk_BannerFunctions::TargetBanner::NoBanner;
  button->click();
  EXPECT_EQ(visible(), "");
}

TEST_F(Banners, SingleTargetRunsDoNotAskIsAdsInit) {
  // The list components stop at this flag; the single-target ones must work without it. The
  // fixed-size banners start hidden, so "S" means the small one was really shown.
  GameSession::current().isAdsInit = false;
  auto* t = make<Vesk_BannerTransformer>(false);
  t->targetBanner = Vesk_BannerTransformer::TargetBanner::smallBanner;
  t->gameObject().setActive(true);
  EXPECT_EQ(visible(), "S");
  showAll();
  t->targetBanner = Vesk_BannerTransformer::TargetBanner::NoBanner;
  t->gameObject().setActive(false);
  EXPECT_EQ(visible(), "SML") << "it acts only when switched on";
  t->gameObject().setActive(true);
  EXPECT_EQ(visible(), "");
}

TEST_F(Banners, TheAdaptiveControllerShowsEvenWhenItsSwitchWasTurnedOffRemotely) {
  // Delivered after the banner was requested: the switch goes off, but the banner object stays and
  // can still be shown and hidden.
  remote->deliverForTest({{"AdaptiveBannerAdsOnOff", false}});
  frames(2);
  ASSERT_FALSE(config().AdaptiveBannerAdsOnOff);
  auto* hide = make<AdaptiveBannerController>(false);
  hide->showHide = ShowHide::Hide;
  hide->gameObject().setActive(true);
  EXPECT_FALSE(config().adaptiveBanner->isShown());
  // Its showHide keeps its default, which shows the banner. As it waits for the panel to be
  // hidden, activating it must leave the banner hidden.
  auto* show = make<AdaptiveBannerController>(false);
  show->showStatus = ShowStatus::OnPanelHidden;
  show->gameObject().setActive(true);
  EXPECT_FALSE(config().adaptiveBanner->isShown());
  show->gameObject().setActive(false);
  EXPECT_TRUE(config().adaptiveBanner->isShown());
}

TEST_F(AdKitTest, BannerComponentsWithoutBannersOrConfigurationDoNothingOrLog) {
  ASSERT_NO_FATAL_FAILURE(loadKit());  // no banner switched on: every handle empty
  // Set by hand, since InitAds is never called here. Without it the list run would stop at the
  // flag and never reach the empty handles.
  GameSession::current().isAdsInit = true;
  GameObject* o = te->engine->createObject("Panel");
  auto* f = o->addComponent<BannerFunctions>();
  f->bannerData = {{BannerFunctions::TargetBanner::smallBanner, AdPosition::Top}};
  LogCapture log;
  f->ShowBannerAds();
  o->addComponent<AdaptiveBannerController>();
  // Covers both components: the adaptive controller was added to an active object, so it has
  // already met its empty handle.
  EXPECT_TRUE(log.lines().empty());

  // Removes the record's whole object; the frame after it lets the removal take effect before the
  // next component looks for the configuration.
  te->world().destroy(AdsDataManager::Instance->gameObject().ref());
  frames(1);
  auto* v = o->addComponent<Vesk_BannerTransformer>();
  v->targetBanner = Vesk_BannerTransformer::TargetBanner::largeBanner;
  // The target was set after the component was added to an active object, so switching off and on
  // gives it a run with that target.
  o->setActive(false);
  o->setActive(true);
  EXPECT_TRUE(log.contains("no ad configuration", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
