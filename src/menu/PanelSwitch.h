// Lets a scene button show or hide a panel the menu code does not name
// (the settings panel, say): bind the button to Show or Hide of the
// PanelSwitch on that panel. Works on an inactive panel too.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class PanelSwitch : public Component {
 public:
  TR_COMPONENT(PanelSwitch)
  void Show();
  void Hide();
  static void reflect(TypeBuilder<PanelSwitch>& t) {
    t.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
  }
};

}  // namespace tr
