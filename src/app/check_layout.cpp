// tarmac-run --check-layout: loads the start-up screen (it starts the
// persistent ad kit the menus talk to), the menu scenes and the level at the
// window's size and safe area, shows each panel of each canvas in turn and
// reports what checkPanelLayout finds (exit 1 when anything).
#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_check.h"

namespace tr {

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
        for (LayoutFault& f : checkPanelLayout(*panel, std::string(scene) + "/" + root->name() + "/" + panel->name()))
          faults.push_back(std::move(f));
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
