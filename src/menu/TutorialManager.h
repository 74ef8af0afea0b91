// Steps the player through nine instruction panels inside one tutorial
// overlay. Buttons open it at the first panel, move on panel by panel and
// close it; nothing is stored, so it runs whenever it is opened.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class TutorialManager : public Component {
 public:
  TR_COMPONENT(TutorialManager)
  ObjectRef Tutorial_Panel;
  ObjectRef Panel_1, Panel_2, Panel_3, Panel_4, Panel_5, Panel_6, Panel_7, Panel_8, Panel_9;

  // Opens the overlay and panel 1 (a panel already open stays open).
  void ShowTPanel();
  // The button of panel k: closes it and opens panel k + 1; panel 9's ends
  // the tutorial.
  void ShowPanel_1();
  void ShowPanel_2();
  void ShowPanel_3();
  void ShowPanel_4();
  void ShowPanel_5();
  void ShowPanel_6();
  void ShowPanel_7();
  void ShowPanel_8();
  void ShowPanel_9();
  // Closes the overlay and every panel, from any state.
  void HideTPanel();

  static void reflect(TypeBuilder<TutorialManager>& t);

 private:
  void step(ObjectRef from, ObjectRef to);
};

}  // namespace tr
