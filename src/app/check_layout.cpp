// tarmac-run --check-layout: loads the start-up screen (it starts the
// persistent ad kit the menus talk to), the menu scenes and the level at the
// window's size and safe area, shows each panel of each canvas in turn and
// reports what checkPanelLayout finds (exit 1 when anything). Each panel is
// checked with the banners its own ad components show standing over it,
// and again with each of its sub-panels open (a panel inside it that a
// button opens, with a PanelSwitch); a level grid shows each mode's levels.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "ads/core/AdsDataManager.h"
#include "ads/core/AdsStarter.h"
#include "menu/LevelGrid.h"
#include "menu/PanelSwitch.h"
#include "platform/ads/ad_platform.h"
#include "platform/ads/primary_network.h"
#include "state/game_session.h"
#include "state/modes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ads/ad_overlay.h"
#include "menu/LockedLook.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/layout_check.h"

namespace tr {
namespace {

// The panel as a new player sees it: every button with a locked look shows
// it (its padlock and rule, the button not interactable). At walk time the
// progress may have opened them all, and the locked views are what a
// player meets first. Tiles in a scroll area (the level grid) are built by
// the grid when it opens, and checked by its own tests.
bool inScrollContent(const GameObject& o) {
  for (const GameObject* p = o.parent().get(); p; p = p->parent().get())
    if (p->getComponent<ScrollRect>()) return true;
  return false;
}

std::vector<LayoutFault> checkLocked(GameObject& panel, const std::string& name,
                                     const std::vector<LayoutCover>& covers) {
  struct Shown {
    GameObject* view;
    Button* button;
    bool wasActive, wasInteractable;
  };
  std::vector<Shown> shown;
  for (LockedLook* look : panel.getComponentsInChildren<LockedLook>(true)) {
    GameObject* view = look->lockedView.get();
    auto* button = look->gameObject().getComponent<Button>();
    if (!view || !button || inScrollContent(look->gameObject())) continue;
    shown.push_back({view, button, view->activeSelf(), button->interactable});
    view->setActive(true);
    button->interactable = false;
  }
  if (shown.empty()) return {};
  std::vector<LayoutFault> faults = checkPanelLayout(panel, name, covers);
  for (const Shown& s : shown) {
    s.view->setActive(s.wasActive);
    s.button->interactable = s.wasInteractable;
  }
  return faults;
}

// The banners exist from here on, as after the ad kit's start, whatever the
// store says about consent (they load from the simulated networks of this
// process; nothing is stored): each panel's banner components show, hide
// and place them as the player would meet them.
void makeBanners(Engine& engine) {
  AdsStarter* starter = AdsStarter::Instance.get();
  AdsDataManager* config = AdsDataManager::Instance.get();
  if (!starter || !config || !AdPlatform::current()) return;
  GameSession::current().isAdsInit = true;
  if (config->SmallBannerAdsOnOff) starter->RequestSmallBanner();
  if (config->MediumBannerAdsOnOff) starter->RequestMediumBanner();
  if (config->LargeBannerAdsOnOff) starter->RequestLargeBanner();
  if (config->AdaptiveBannerAdsOnOff) starter->RequestAdaptiveBanner();
  // Loads finish after the simulated latency and may show the adaptive one.
  for (int i = 0; i < 200; ++i) {
    bool pending = false;
    for (auto& b : AdPlatform::current()->primary().banners()) pending |= !b->isLoaded();
    if (!pending) break;
    engine.runFrames(1);
  }
}

// Which banners a scene shows as it opens, so each panel starts from it.
struct BannerScreen {
  struct One {
    AdRef<PrimaryBanner> banner;
    bool shown;
    BannerAnchor anchor;
  };
  std::vector<One> banners;

  static BannerScreen now() {
    BannerScreen s;
    if (AdPlatform* p = AdPlatform::current())
      for (auto& b : p->primary().banners()) s.banners.push_back({b, b->isShown(), b->anchor()});
    return s;
  }
  void restore() const {
    for (const One& o : banners)
      if (PrimaryBanner* b = o.banner.get()) {
        b->setPosition(o.anchor);
        o.shown ? b->show() : b->hide();
      }
  }
};

std::vector<LayoutCover> bannerCovers() {
  std::vector<LayoutCover> covers;
  if (AdPlatform* p = AdPlatform::current())
    for (const AdOverlay::BannerArea& a : p->overlay().bannerAreas()) covers.push_back({a.what, a.rect});
  return covers;
}

class PanelWalk {
 public:
  explicit PanelWalk(Engine& engine) : engine_(engine) {}
  std::vector<LayoutFault> faults;

  // Checks `panel` (open) as it is, then with each level grid showing each
  // mode, then with each of its closed sub-panels open in turn.
  void walk(GameObject& panel, const std::string& name, GameObject& top) {
    check(top, name);
    for (LevelGrid* grid : panel.getComponentsInChildren<LevelGrid>(false))
      for (int m = 0; m < modes::kCount; ++m) {
        grid->show(m, modes::kTable[m].levelCount, 1);  // a new player's grid: level 1 open
        engine_.runFrames(1);
        check(top, name + " (mode " + std::to_string(m) + ")");
      }
    chain_.push_back(&panel);
    for (const Opener& o : openers(panel, top)) {
      // A button that closes a panel of this chain (LESS, BACK) goes back,
      // not further in.
      bool back = false;
      for (const Switch& sw : o.switches)
        for (GameObject* p : chain_) back |= !sw.show && (sw.panel == p || below(*p, *sw.panel));
      if (back || chain_.size() > 4) continue;
      std::vector<std::pair<GameObject*, bool>> before;
      for (const Switch& sw : o.switches) before.push_back({sw.panel, sw.panel->activeSelf()});
      for (const Switch& sw : o.switches) sw.show ? sw.panelSwitch->Show() : sw.panelSwitch->Hide();
      engine_.runFrames(1);
      walk(*o.opens, name + " with " + o.opens->name() + " open", top);
      for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->setActive(it->second);
      engine_.runFrames(1);
    }
    chain_.pop_back();
  }

 private:
  void check(GameObject& top, const std::string& name) {
    const std::vector<LayoutCover> covers = bannerCovers();
    for (std::vector<LayoutFault> found : {checkPanelLayout(top, name, covers), checkLocked(top, name, covers)})
      for (LayoutFault& f : found)
        if (seen_.insert(f.control + " " + f.problem).second) faults.push_back(std::move(f));
  }
  struct Switch {
    GameObject* panel;
    PanelSwitch* panelSwitch;
    bool show;
  };
  // A button of the open panel that opens a closed one below `top`: the
  // show and hide calls it makes (its other calls, which may load a scene
  // or open an address, are not run).
  struct Opener {
    GameObject* opens;
    std::vector<Switch> switches;
  };
  static bool below(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p; p = p->parent().get())
      if (p == &top) return true;
    return false;
  }
  static std::vector<Opener> openers(GameObject& panel, GameObject& top) {
    std::vector<Opener> out;
    std::set<GameObject*> opened;
    for (Button* b : panel.getComponentsInChildren<Button>(false)) {
      if (!b->interactable || !b->enabled()) continue;
      Opener o{nullptr, {}};
      for (const OpCall& c : b->onClick.calls) {
        GameObject* target = c.target.get();
        auto* ps = target ? target->getComponent<PanelSwitch>() : nullptr;
        if (!ps || (c.op != "Show" && c.op != "Hide") || !below(*target, top)) continue;
        o.switches.push_back({target, ps, c.op == "Show"});
        if (c.op == "Show" && !target->activeSelf() && !o.opens) o.opens = target;
      }
      if (o.opens && opened.insert(o.opens).second) out.push_back(std::move(o));
    }
    return out;
  }
  Engine& engine_;
  std::set<std::string> seen_;
  std::vector<GameObject*> chain_;  // the panels open in this walk, outermost first
};

}  // namespace

std::vector<LayoutFault> checkPanelAndSubPanels(Engine& engine, GameObject& panel, const std::string& name) {
  PanelWalk walk(engine);
  walk.walk(panel, name, panel);
  return std::move(walk.faults);
}

std::vector<LayoutFault> checkEveryPanel(Engine& engine) {
  std::vector<LayoutFault> faults;
  SceneManager& scenes = engine.scenes();
  for (const char* scene : {"Startup", "MainMenu", "garage", "Level"}) {
    const int index = scenes.buildIndexOf(scene);
    if (index < 0 || !scenes.loadNow(index)) {
      faults.push_back({scene, "", "cannot be loaded"});
      continue;
    }
    engine.runFrames(3);
    if (std::string(scene) == "Startup") makeBanners(engine);
    const BannerScreen opening = BannerScreen::now();
    for (GameObject* root : engine.world().allRoots()) {
      if (!root || !root->activeInHierarchy() || !root->getComponent<Canvas>()) continue;
      if (root->name() == AdOverlay::kRootName) continue;  // the ad kit's own, checked by its tests
      std::vector<GameObject*> panels;
      for (const ObjectRef& c : root->children())
        if (GameObject* p = c.get()) panels.push_back(p);
      for (GameObject* panel : panels) {
        const bool was = panel->activeSelf();
        opening.restore();
        panel->setActive(true);
        engine.runFrames(1);  // the panel's own layout (grids, fitted texts) runs as it opens
        for (LayoutFault& f :
             checkPanelAndSubPanels(engine, *panel, std::string(scene) + "/" + root->name() + "/" + panel->name()))
          faults.push_back(std::move(f));
        panel->setActive(was);
      }
    }
    opening.restore();
  }
  return faults;
}

int runCheckLayout(Engine& engine, const CliOptions& options) {
  Log::setStderrLevel(LogLevel::Warning);
  const std::vector<LayoutFault> faults = checkEveryPanel(engine);
  for (const LayoutFault& f : faults) std::printf("%s\n", describe(f).c_str());
  std::printf("layout %s: %zu fault%s\n", faults.empty() ? "ok" : "FAILED", faults.size(), faults.size() == 1 ? "" : "s");
  return faults.empty() ? 0 : 1;
}

}  // namespace tr
