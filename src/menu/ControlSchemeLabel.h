// Shows the control scheme the vehicle controller's two shared steering
// flags select, on the text of its own object, refreshed every frame (the
// menu and the level's change-control button change the flags); on a
// device without an accelerometer the tilt choice says the keys steer.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class ControlSchemeLabel : public Component {
 public:
  TR_COMPONENT(ControlSchemeLabel)
  // "Steering wheel", "Buttons", "Tilt", or "Wheel + tilt" when both are set.
  static const char* schemeName(bool steerByWheel, bool steerByAccelerometer);
  // The label's line: "Controls: " and the scheme's name, or, for tilt on a
  // device without an accelerometer, that tilt needs a phone and keys steer.
  static std::string line(bool steerByWheel, bool steerByAccelerometer, bool accelerometerPresent);
  static constexpr const char* kTiltWithoutSensor = "Tilt needs a phone; keys steer";
  void update() override;
  static void reflect(TypeBuilder<ControlSchemeLabel>&) {}
};

// Marks a settings button as the chosen scheme: its image takes
// `chosenColor` (and `mark` shows) while the flags select `scheme`, and
// `normalColor` otherwise.
class ControlSchemeButton : public Component {
 public:
  TR_COMPONENT(ControlSchemeButton)
  int scheme = 0;  // 0 steering wheel, 1 buttons, 2 tilt
  Color normalColor{1, 1, 1, 1};
  Color chosenColor{1, 1, 1, 1};
  ObjectRef mark;
  bool chosen() const;
  void update() override;
  static void reflect(TypeBuilder<ControlSchemeButton>& t) {
    t.field("scheme", &ControlSchemeButton::scheme)
        .field("normalColor", &ControlSchemeButton::normalColor)
        .field("chosenColor", &ControlSchemeButton::chosenColor)
        .field("mark", &ControlSchemeButton::mark);
  }
};

}  // namespace tr
