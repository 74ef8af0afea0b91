// The road from the mode panel to a running level: which modes and levels
// are open (read from the stored progress at the moment of use), the level
// grid, the sky choice and the timed load of the level scene.
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "menu/LevelButtonIdentifier.h"
#include "menu/LevelGrid.h"
#include "menu/MenuHandler.h"
#include "menu/show.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "state/modes.h"
#include "state/pref_keys.h"

namespace tr {

int MenuHandler::levelCountForMode(int mode) {
  // an unknown mode shows the buttons of the last one
  const ModeInfo* m = modes::find(mode);
  return m ? m->levelCount : modes::kTable[modes::kCount - 1].levelCount;
}

// Stored progress read into its range, so a damaged or hand-edited value
// neither locks every mode nor opens no level; the value stays stored as it
// is (nothing is lost) and the log says what was read instead.
int MenuHandler::storedModeUnlocked() const {
  // Values past the last mode are ordinary (the level keeps adding to it)
  // and open every mode; only a negative one would lock them all.
  int u = Prefs::getInt(keys::ModeUnlocked);
  if (u < 0) {
    logWarning("stored ModeUnlocked " + std::to_string(u) + " is negative; using 0");
    return 0;
  }
  return u;
}

int MenuHandler::storedLevelPassed(int mode, int levelCount) const {
  std::string key = Prefs::key(keys::LevelPassed, mode);
  int d = Prefs::getInt(key);
  if (d < 0 || d > levelCount) {
    int nearest = std::clamp(d, 0, levelCount);
    logWarning("stored " + key + " " + std::to_string(d) + " is outside 0.." + std::to_string(levelCount) +
               "; using " + std::to_string(nearest));
    return nearest;
  }
  return d;
}

void MenuHandler::WithForLoop() {
  GameObject* root = levelHandler.get();
  if (!root) return;
  // A grid built at run time makes its buttons first; buttons placed in the
  // scene are found the same way.
  LevelGrid* grid = root->getComponent<LevelGrid>();
  if (grid) grid->build();
  auto add = [&](GameObject& o) {
    for (LevelButtonIdentifier* id : o.getComponentsInChildren<LevelButtonIdentifier>(true))
      if (Button* b = id->gameObject().getComponent<Button>()) levelSelection.push_back(b);
  };
  if (!grid || !grid->oneButtonPerCopy()) {
    add(*root);
    return;
  }
  // The same order as the search below a plain root, without searching
  // inside the grid's copies: each is one button on its root.
  std::unordered_set<HandleId> copies;
  for (const ObjectRef& c : grid->built()) copies.insert(c.id());
  if (Button* b = root->getComponent<Button>())
    for (size_t k = root->getComponents<LevelButtonIdentifier>().size(); k > 0; --k) levelSelection.push_back(b);
  for (size_t i = 0; i < root->childCount(); ++i) {
    GameObject* child = root->child(i);
    if (!child) continue;
    if (!copies.count(child->handleId())) {
      add(*child);
      continue;
    }
    if (child->getComponent<LevelButtonIdentifier>())
      if (Button* b = child->getComponent<Button>()) levelSelection.push_back(b);
  }
}

LevelGrid* MenuHandler::levelGrid() const {
  GameObject* root = levelHandler.get();
  return root ? root->getComponent<LevelGrid>() : nullptr;
}

void MenuHandler::ModeCompleteCheck() {
  for (auto& b : modeSelection)
    if (b) b->setInteractable(false);
  int u = storedModeUnlocked();
  for (size_t i = 0; i < modeSelection.size() && i <= size_t(u); ++i)
    if (Button* b = modeSelection[i].get()) b->setInteractable(true);
}

void MenuHandler::SelectMode(int mode) {
  Prefs::setInt(keys::Mode, mode);
  LevelCompleteCheck();
  setShown(ModePanel, false);
  setShown(LevelPanel, true);
}

namespace {
Text* labelOf(Button& b) { return b.gameObject().getComponentInChildren<Text>(true); }
}  // namespace

void MenuHandler::LevelCompleteCheck() {
  // First pass: every button hidden, locked and unlabelled, with its click
  // bound once for good.
  for (auto& ref : levelSelection) {
    Button* b = ref.get();
    if (!b) continue;
    b->gameObject().setActive(false);
    b->setInteractable(false);
    Text* label = labelOf(*b);
    if (label) label->gameObject().setActive(false);
    if (boundLevelButtons_.insert(b->handleId()).second) {
      // The level number is looked up at click time, so it always names the
      // button's position in the list, however often the grid is rebuilt.
      Ref<MenuHandler> self(this);
      Ref<Button> button(b);
      b->onClick.addListener([self, button] {
        MenuHandler* m = self.get();
        if (!m) return;
        // A grid's copy stands for the level its cell shows now.
        if (LevelGrid* grid = m->levelGrid())
          if (Button* pressed = button.get())
            if (int n = grid->levelOf(*pressed)) {
              m->SelectLevel(n);
              return;
            }
        for (size_t i = 0; i < m->levelSelection.size(); ++i)
          if (m->levelSelection[i] == button) {
            m->SelectLevel(int(i) + 1);
            return;
          }
      });
    }
    if (label) {
      auto* fitter = label->gameObject().getComponent<ContentSizeFitter>();
      if (!fitter) fitter = label->gameObject().addComponent<ContentSizeFitter>();
      fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
      fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
  }

  // Second pass: the mode's buttons shown, and its finished levels and the
  // next one opened.
  int m = Prefs::getInt(keys::Mode);
  int n = levelCountForMode(m);
  int d = storedLevelPassed(m, n);
  int open = -1;  // last open position
  if (d >= 0 && d < n)
    open = d;
  else if (d == n)
    open = n - 1;
  if (LevelGrid* grid = levelGrid(); grid && !grid->built().empty()) {
    // The grid binds its copies to the levels its view shows.
    grid->show(m, n, open + 1);
    return;
  }
  int shown = std::min(n, int(levelSelection.size()));
  for (int i = 0; i < shown; ++i)
    if (Button* b = levelSelection[size_t(i)].get()) b->gameObject().setActive(true);
  for (int i = 0; i <= open && i < shown; ++i) {
    Button* b = levelSelection[size_t(i)].get();
    if (!b) continue;
    b->setInteractable(true);
    if (Text* label = labelOf(*b)) label->gameObject().setActive(true);
  }
}

void MenuHandler::SelectLevel(int level) {
  Prefs::setInt(keys::Level, level);
  setShown(LevelPanel, false);
  setShown(sky_Selection, true);
}

void MenuHandler::_EnableSkySelection() {
  setShown(sky_Selection, true);
  setShown(LevelPanel, false);
}

void MenuHandler::_DisableSkySelection() {
  setShown(sky_Selection, false);
  setShown(LevelPanel, true);
}

void MenuHandler::chooseSky(const char* key) {
  // Stored before the wait: a sky pressed and the app closed within the
  // three seconds keeps the new key. The other four go to 0, so the level
  // shows the sky chosen last, not whichever key it reads last.
  for (const char* sky : keys::Skies) Prefs::setInt(sky, std::string_view(sky) == key ? 1 : 0);
  setShown(Loading, true);
  setShown(sky_Selection, false);
  startRoutine(LevelLoading());
}

void MenuHandler::_City_Sky() { chooseSky(keys::City); }
void MenuHandler::_Mountains_Sky() { chooseSky(keys::Mountains); }
void MenuHandler::_Desert_Sky() { chooseSky(keys::Desert); }
void MenuHandler::_Meadows_Sky() { chooseSky(keys::Meadows); }
void MenuHandler::_Night_Sky() { chooseSky(keys::Night); }

Routine MenuHandler::LevelLoading() {
  co_await waitSeconds(3);
  Engine::current()->scenes().loadScene(scenes::Level);
}

void MenuHandler::ShowSelectbtn() { setShown(Select_btn, true); }

}  // namespace tr
