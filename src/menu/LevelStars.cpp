#include "menu/LevelStars.h"

#include <algorithm>

#include "menu/LevelGrid.h"
#include "menu/MenuHandler.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"
#include "state/run_records.h"

namespace tr {
TR_REGISTER(LevelStars)

void LevelStars::showFor(int mode, int level) {
  int stars = std::min(Prefs::getInt(records::starsKey(mode, level)), 3);
  if (Text* t = gameObject().getComponent<Text>()) t->setText(stars > 0 ? records::starText(stars) : "");
}

void LevelStars::onEnable() {
  MenuHandler* menu = MenuHandler::Instance.get();
  GameObject* parent = gameObject().parent().get();
  Button* button = parent ? parent->getComponent<Button>() : nullptr;
  if (!menu || !button) return;
  // A grid's copy gets its level's stars from the grid as it is bound.
  if (GameObject* grid = parent->parent().get(); grid && grid->getComponent<LevelGrid>()) return;
  // Compared as references, not resolved one by one: 500 buttons each
  // looking through the list of 500 is what the menu's start waits for.
  const Ref<Button> self(button);
  for (size_t i = 0; i < menu->levelSelection.size(); ++i)
    if (menu->levelSelection[i] == self) {
      showFor(Prefs::getInt(keys::Mode), int(i) + 1);
      return;
    }
}

}  // namespace tr
