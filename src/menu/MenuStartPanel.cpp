/*
 * Opens the menu scene on one of two panels, after awake has put the time scale back to 1.
 */
#include "menu/MenuStartPanel.h"

#include "menu/MenuHandler.h"
#include "menu/show.h"
#include "platform/core/time.h"

namespace tr {
TR_REGISTER(MenuStartPanel)

void MenuStartPanel::awake() {
  if (Time* t = Time::current()) t->setTimeScale(1);
}

void MenuStartPanel::start() {
  if (!MenuHandler::isModePanel) {
    setShown(mainPanel, true);
    return;
  }
  // Cleared as it is used, so the next start opens mainPanel unless the flag is set again.
  MenuHandler::isModePanel = false;
  setShown(mainPanel, false);
  if (MenuHandler* menu = MenuHandler::Instance.get()) menu->ModeCompleteCheck();
  setShown(modePanel, true);
}

}  // namespace tr
