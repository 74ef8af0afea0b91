// Shows the control scheme the vehicle controller's two shared steering
// flags select, on the text of its own object, refreshed every frame (the
// menu changes the flags without storing anything).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class ControlSchemeLabel : public Component {
 public:
  TR_COMPONENT(ControlSchemeLabel)
  // "Steering wheel", "Buttons", "Tilt", or "Wheel + tilt" when both are set.
  static const char* schemeName(bool steerByWheel, bool steerByAccelerometer);
  void update() override;
  static void reflect(TypeBuilder<ControlSchemeLabel>&) {}
};

}  // namespace tr
