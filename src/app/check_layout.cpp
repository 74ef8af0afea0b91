// tarmac-run --check-layout: loads the start-up screen (it starts the
// persistent ad kit the menus talk to), the menu scenes and the level at the
// window's size and safe area, shows each panel of each canvas in turn and
// reports what checkPanelLayout finds (exit 1 when anything).
#include <cstdio>
#include <set>
#include <string>

#include "app/app.h"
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

std::vector<LayoutFault> checkLocked(GameObject& panel, const std::string& name) {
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
  std::vector<LayoutFault> faults = checkPanelLayout(panel, name);
  for (const Shown& s : shown) {
    s.view->setActive(s.wasActive);
    s.button->interactable = s.wasInteractable;
  }
  return faults;
}

}  // namespace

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
    for (GameObject* root : engine.world().allRoots()) {
      if (!root || !root->activeInHierarchy() || !root->getComponent<Canvas>()) continue;
      if (root->name() == AdOverlay::kRootName) continue;  // the ad kit's own, checked by its tests
      std::vector<GameObject*> panels;
      for (const ObjectRef& c : root->children())
        if (GameObject* p = c.get()) panels.push_back(p);
      for (GameObject* panel : panels) {
        const bool was = panel->activeSelf();
        panel->setActive(true);
        engine.runFrames(1);  // the panel's own layout (grids, fitted texts) runs as it opens
        const std::string name = std::string(scene) + "/" + root->name() + "/" + panel->name();
        std::set<std::string> seen;
        for (std::vector<LayoutFault> found : {checkPanelLayout(*panel, name), checkLocked(*panel, name)})
          for (LayoutFault& f : found)
            if (seen.insert(describe(f)).second) faults.push_back(std::move(f));
        panel->setActive(was);
      }
    }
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
