/*
 * Walks a chain of nine panels under one overlay by switching objects on and off. No current step
 * is kept: each step names the panel it closes and the one it opens, so the order lives in those
 * pairs alone. ShowTPanel enters the chain, and both its last step and HideTPanel end in the same
 * full reset.
 */
#include "menu/TutorialManager.h"

#include "menu/show.h"

namespace tr {
TR_REGISTER(TutorialManager)

void TutorialManager::reflect(TypeBuilder<TutorialManager>& t) {
  t.field("Tutorial_Panel", &TutorialManager::Tutorial_Panel)
      .field("Panel_1", &TutorialManager::Panel_1)
      .field("Panel_2", &TutorialManager::Panel_2)
      .field("Panel_3", &TutorialManager::Panel_3)
      .field("Panel_4", &TutorialManager::Panel_4)
      .field("Panel_5", &TutorialManager::Panel_5)
      .field("Panel_6", &TutorialManager::Panel_6)
      .field("Panel_7", &TutorialManager::Panel_7)
      .field("Panel_8", &TutorialManager::Panel_8)
      .field("Panel_9", &TutorialManager::Panel_9)
      .op("ShowTPanel", &TutorialManager::ShowTPanel)
      .op("ShowPanel_1", &TutorialManager::ShowPanel_1)
      .op("ShowPanel_2", &TutorialManager::ShowPanel_2)
      .op("ShowPanel_3", &TutorialManager::ShowPanel_3)
      .op("ShowPanel_4", &TutorialManager::ShowPanel_4)
      .op("ShowPanel_5", &TutorialManager::ShowPanel_5)
      .op("ShowPanel_6", &TutorialManager::ShowPanel_6)
      .op("ShowPanel_7", &TutorialManager::ShowPanel_7)
      .op("ShowPanel_8", &TutorialManager::ShowPanel_8)
      .op("ShowPanel_9", &TutorialManager::ShowPanel_9)
      .op("HideTPanel", &TutorialManager::HideTPanel);
}

// Hides before it shows, so a step does not depend on the panel it leaves having been open.
void TutorialManager::step(ObjectRef from, ObjectRef to) {
  setShown(from, false);
  setShown(to, true);
}

void TutorialManager::ShowTPanel() {
  setShown(Tutorial_Panel, true);
  setShown(Panel_1, true);
}

void TutorialManager::ShowPanel_1() { step(Panel_1, Panel_2); }
void TutorialManager::ShowPanel_2() { step(Panel_2, Panel_3); }
void TutorialManager::ShowPanel_3() { step(Panel_3, Panel_4); }
void TutorialManager::ShowPanel_4() { step(Panel_4, Panel_5); }
void TutorialManager::ShowPanel_5() { step(Panel_5, Panel_6); }
void TutorialManager::ShowPanel_6() { step(Panel_6, Panel_7); }
void TutorialManager::ShowPanel_7() { step(Panel_7, Panel_8); }
void TutorialManager::ShowPanel_8() { step(Panel_8, Panel_9); }

void TutorialManager::ShowPanel_9() {
  setShown(Panel_9, false);
  HideTPanel();
}

// The panels are hidden along with the overlay because each has its own active flag: a panel left
// on would reappear beside Panel_1 at the next ShowTPanel.
void TutorialManager::HideTPanel() {
  for (ObjectRef o : {Tutorial_Panel, Panel_1, Panel_2, Panel_3, Panel_4, Panel_5, Panel_6, Panel_7, Panel_8, Panel_9})
    setShown(o, false);
}

}  // namespace tr
