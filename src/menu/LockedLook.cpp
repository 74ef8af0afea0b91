/*
 * Polls the button on its object and the stored progress, so a lock changed elsewhere shows at the
 * next update. LevelGrid also calls update directly after rebinding a copy.
 */
#include "menu/LockedLook.h"

#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(LockedLook)

namespace {
void setShown(const ObjectRef& o, bool on) {
  if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}
}  // namespace

void LockedLook::update() {
  auto* b = gameObject().getComponent<Button>();
  bool locked = b && !b->interactable;
  setShown(lockedView, locked);
  if (!passedView) return;
  // Read each frame: a level grid's copy changes level as the grid scrolls.
  Text* label = gameObject().getComponentInChildren<Text>(true);
  // A label that does not start with a number reads as 0, which keeps passedView hidden.
  const int level = label ? std::atoi(label->text.c_str()) : 0;
  int passed = Prefs::getInt(Prefs::key(keys::LevelPassed, Prefs::getInt(keys::Mode)));
  // With 4 passed, levels 1 to 4 qualify and 5 does not; a locked button never shows both views.
  setShown(passedView, !locked && level > 0 && level <= passed);
}

}  // namespace tr
