#include "menu/LevelStars.h"

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/run_records.h"

namespace tr {
TR_REGISTER(LevelStars)

void LevelStars::showFor(int mode, int level, bool open) {
  int stars = open ? Prefs::getInt(records::starsKey(mode, level)) : 0;
  if (stars > 3) stars = 3;
  gameObject().setActive(stars > 0);
  if (stars <= 0) return;
  if (Text* t = gameObject().getComponent<Text>()) t->setText(records::starText(stars));
}

}  // namespace tr
