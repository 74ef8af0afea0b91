/*
 * Flips the stored ghost setting and redraws the button from the store, so its colour and text
 * follow what was saved.
 */
#include "menu/GhostToggle.h"

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(GhostToggle)

void GhostToggle::Toggle() {
  // Only 1 means hidden, so an absent key or 0 becomes 1.
  Prefs::setInt(keys::HideGhost, Prefs::getInt(keys::HideGhost) == 1 ? 0 : 1);
  show();
}

void GhostToggle::show() {
  bool on = Prefs::getInt(keys::HideGhost) != 1;
  if (Image* i = gameObject().getComponent<Image>()) i->color = on ? onColor : offColor;
  auto texts = gameObject().getComponentsInChildren<Text>(true);
  if (!texts.empty()) texts.front()->setText(on ? onText : offText);
}

}  // namespace tr
