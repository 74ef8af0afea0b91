// No banner ever stands over a control a player can press. Walks every panel
// of the menu and of the level, as the game shows them (switching a panel on
// runs its banner components), with every banner of the product switched on
// and loaded, and fails with the panel, the banner and the control when a
// banner's rectangle overlaps a pressable button's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "state/game_session.h"
#include "ads/core/AdsDataManager.h"
#include "level/GameManager.h"
#include "menu/menu_fixture.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_platform.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "state/pref_keys.h"

namespace tr::test {
namespace {

struct Placed {
  std::string path;
  UiRect screen;  // window pixels, y up
};

// A UI object's rectangle in window pixels, whatever its canvas's scale.
UiRect onScreen(const GameObject& o) {
  const RectTransform* rt = o.getComponent<RectTransform>();
  const Canvas* c = UiSystem::canvasOf(o);
  if (!rt || !c) return {};
  UiRect r = rt->rect();
  const float s = UiScreen::size().y / c->referenceResolution.y;
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

bool overlap(const UiRect& a, const UiRect& b) {
  const float e = 0.5f;  // touching edges do not overlap
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

class EveryBannerOnEveryPanel : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    GameManager::Instance.reset();
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*engine, o);
  }
  void TearDown() override {
    GameManager::Instance.reset();
    RealScenes::TearDown();
  }
  void clearFullScreenAds() {
    for (int i = 0; i < 500 && ads->fullScreenAdShowing(); ++i) {
      ads->pressSkip();
      ads->pressClose();
      frames(1);
    }
  }
  // The banners standing on screen now.
  std::vector<Placed> banners() const {
    std::vector<Placed> out;
    GameObject* root = ads->overlay().root();
    if (!root) return out;
    for (const ObjectRef& ref : root->children()) {
      GameObject* b = ref.get();
      if (b && b->activeInHierarchy() && b->name().rfind("Banner", 0) == 0) out.push_back({b->path(), onScreen(*b)});
    }
    return out;
  }
  // The game's buttons a tap can reach now (the ad overlay put aside, so a
  // button under a banner still counts).
  std::vector<Placed> pressable() const {
    GameObject* root = ads->overlay().root();
    const bool overlayOn = root && root->activeSelf();
    if (root) root->setActive(false);
    std::vector<Placed> out;
    for (Button* b : engine->world().findObjectsOfType<Button>()) {
      if (!b->interactable || !b->isActiveAndEnabled()) continue;
      const RectTransform* rt = b->gameObject().getComponent<RectTransform>();
      if (!rt || UiSystem::hitTest(rt->rect().center()) != b) continue;
      out.push_back({b->gameObject().path(), onScreen(b->gameObject())});
    }
    if (root) root->setActive(overlayOn);
    return out;
  }
  // Shows `panel` alone among the canvas's panels, as the game moves from
  // panel to panel, and checks the screen it leaves.
  void walk(const std::string& scene, const std::vector<std::string>& panels, const std::string& canvas = "Canvas") {
    GameObject* c = UiSystem::findPath(canvas);
    ASSERT_NE(c, nullptr);
    for (const std::string& name : panels) {
      for (const ObjectRef& ref : c->children())
        if (GameObject* p = ref.get(); p && p->name() != name && std::find(panels.begin(), panels.end(), p->name()) != panels.end())
          p->setActive(false);
      GameObject* panel = UiSystem::findPath(canvas + "/" + name);
      ASSERT_NE(panel, nullptr) << scene << ": " << name;
      panel->setActive(false);  // a panel already up is shown anew, as when the player comes back to it
      frames(1);
      panel->setActive(true);
      frames(2);
      clearFullScreenAds();
      frames(1);
      for (const Placed& banner : banners())
        for (const Placed& control : pressable())
          ADD_FAILURE_IF(overlap(banner.screen, control.screen), scene, name, banner, control);
    }
  }
  static void ADD_FAILURE_IF(bool bad, const std::string& scene, const std::string& panel, const Placed& banner,
                             const Placed& control) {
    if (!bad) return;
    ADD_FAILURE() << scene << " panel " << panel << ": " << banner.path << " (" << banner.screen.x << ","
                  << banner.screen.y << " " << banner.screen.w << "x" << banner.screen.h << ") covers "
                  << control.path << " (" << control.screen.x << "," << control.screen.y << " " << control.screen.w
                  << "x" << control.screen.h << ")";
  }
  void openWithEveryBanner() {
    ASSERT_NO_FATAL_FAILURE(open("Startup"));
    AdsDataManager* d = AdsDataManager::Instance.get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->SmallBannerAdsOnOff && d->MediumBannerAdsOnOff && d->LargeBannerAdsOnOff &&
                d->AdaptiveBannerAdsOnOff)
        << "the product switches every banner on";
    d->SmallBannerAdsOnOff = d->MediumBannerAdsOnOff = d->LargeBannerAdsOnOff = d->AdaptiveBannerAdsOnOff = true;
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // The primary network reports its start from a worker thread: real time.
    for (int i = 0; i < 2000 && !GameSession::current().isAdsInit; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frames(1);
    }
    seconds(1.5);
    clearFullScreenAds();
    ASSERT_TRUE(GameSession::current().isAdsInit);
    ASSERT_TRUE(d->smallBanner && d->mediumBanner && d->largeBanner && d->adaptiveBanner);
  }

  AdPlatform* ads = nullptr;
};

TEST_F(EveryBannerOnEveryPanel, NoMenuPanelHasABannerOverAControl) {
  ASSERT_NO_FATAL_FAILURE(openWithEveryBanner());
  walk("garage", {"HomePanel", "GaragePanel", "SettingsPanel", "RateUsPanel", "ModePanel", "LevelPanel", "SkyPanel",
                  "LoadingPanel", "ExitPanel", "TutorialOverlay", "ConsentPanel", "VideoOfferPanel"});
}

TEST_F(EveryBannerOnEveryPanel, NoLevelPanelHasABannerOverAControl) {
  ASSERT_NO_FATAL_FAILURE(openWithEveryBanner());
  Prefs::setInt(keys::Mode, 0);
  Prefs::setInt(keys::Level, 1);
  ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("Level")));
  frames(2);
  clearFullScreenAds();
  walk("Level", {"HUD"});
  walk("Level", {"LevelPausePanel", "LevelFailedPanel", "LevelCompletePanel"});
}

}  // namespace
}  // namespace tr::test
