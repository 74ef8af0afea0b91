/*
 * Each method switches the active state of the component's own game object.
 */
#include "menu/PanelSwitch.h"

#include "platform/core/game_object.h"

namespace tr {
TR_REGISTER(PanelSwitch)

void PanelSwitch::Show() { gameObject().setActive(true); }
void PanelSwitch::Hide() { gameObject().setActive(false); }

}  // namespace tr
