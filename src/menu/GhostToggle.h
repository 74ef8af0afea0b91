// The settings' ghost switch: a button that shows whether the ghost car of
// the best run drives beside the player ("HideGhost" absent or 0) or not
// (1), and flips it when pressed (`Toggle`, bound in the scene).
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class GhostToggle : public Component {
 public:
  TR_COMPONENT(GhostToggle)
  std::string onText = "GHOST: ON";
  std::string offText = "GHOST: OFF";
  Color onColor{1, 1, 1, 1};
  Color offColor{1, 1, 1, 1};

  void Toggle();
  void start() override { show(); }
  static void reflect(TypeBuilder<GhostToggle>& t) {
    t.field("onText", &GhostToggle::onText)
        .field("offText", &GhostToggle::offText)
        .field("onColor", &GhostToggle::onColor)
        .field("offColor", &GhostToggle::offColor)
        .op("Toggle", &GhostToggle::Toggle);
  }

 private:
  // The button's image and the first text below it follow the setting.
  void show();
};

}  // namespace tr
