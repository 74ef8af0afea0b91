#include "menu/ControlSchemeLabel.h"

#include "platform/core/game_object.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(ControlSchemeLabel)

const char* ControlSchemeLabel::schemeName(bool wheel, bool tilt) {
  if (wheel && tilt) return "Wheel + tilt";
  if (wheel) return "Steering wheel";
  if (tilt) return "Tilt";
  return "Buttons";
}

void ControlSchemeLabel::update() {
  if (Text* t = gameObject().getComponent<Text>())
    t->setText(std::string("Controls: ") +
               schemeName(VehicleController::steerByWheel, VehicleController::steerByAccelerometer));
}

}  // namespace tr
