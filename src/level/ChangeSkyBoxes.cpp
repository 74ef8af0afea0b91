/*
 * Applies the stored sky when the level is created and switches the paint panel and its button as
 * a pair, so that one shows while the other is hidden. `awake` also gives the session a callback
 * that closes the panel, so code without access to this component can do it.
 */
#include "level/ChangeSkyBoxes.h"
#include "state/game_session.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(ChangeSkyBoxes)

void ChangeSkyBoxes::awake() {
  instance = this;
  GameSession::current().setPaintPanel(*this, [this] { _DisablrColorPanel(); });
  // Points at the members, so building the table copies no shared pointers.
  const std::pair<const char*, const std::shared_ptr<SkyMaterial>*> skies[] = {
      {keys::City, &sky_City},
      {keys::Mountains, &sky_Mountains},
      {keys::Desert, &sky_Desert},
      {keys::Meadows, &sky_Meadows},
      {keys::Night, &sky_Night},
  };
  for (const auto& [key, sky] : skies) {
    if (Prefs::getInt(key) != 1) continue;
    // A missing sky does not end the loop: a later key can still apply its own.
    if (*sky)
      RenderSettings::setSkybox(*sky);
    else
      logWarning(std::string("\"") + key + "\" is set but its sky is missing; the sky stays as it was");
  }
}

void ChangeSkyBoxes::_EnableColorPanel() {
  if (color_Change_Panel) color_Change_Panel->setActive(true);
  if (Color_Change_Button) Color_Change_Button->gameObject().setActive(false);
}

void ChangeSkyBoxes::_DisablrColorPanel() {
  if (color_Change_Panel) color_Change_Panel->setActive(false);
  if (Color_Change_Button) Color_Change_Button->gameObject().setActive(true);
}

}  // namespace tr
