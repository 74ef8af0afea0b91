/*
 * Turns the current steering state into UI each frame: the label writes it as text, and each
 * settings button compares it with its own scheme number. Neither keeps a copy, so a change made
 * elsewhere shows on the next update.
 */
#include "menu/ControlSchemeLabel.h"
#include "state/game_session.h"

#include "platform/core/game_object.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/graphic.h"
#include "state/ControlScheme.h"

namespace tr {
TR_REGISTER(ControlSchemeLabel)
TR_REGISTER(ControlSchemeButton)

const char* ControlSchemeLabel::schemeName(bool wheel, bool tilt) {
  // Tested first because displayName takes a single scheme and cannot name a pair.
  if (wheel && tilt) return "Wheel + tilt";
  // Wheel wins over tilt, and neither flag set means buttons: false and true give Tilt, false and
  // false give Buttons.
  return controls::displayName(wheel ? ControlScheme::SteeringWheel : tilt ? ControlScheme::Tilt : ControlScheme::Buttons);
}

void ControlSchemeLabel::update() {
  if (Text* t = gameObject().getComponent<Text>())
    t->setText(std::string("Controls: ") +
               schemeName(GameSession::current().steerByWheel, GameSession::current().steerByAccelerometer));
}

bool ControlSchemeButton::chosen() const {
  auto s = controls::current();
  // With no current scheme, no button is marked.
  return s && int(*s) == scheme;
}

void ControlSchemeButton::update() {
  bool on = chosen();
  if (auto* img = gameObject().getComponent<Image>()) img->color = on ? chosenColor : normalColor;
  if (GameObject* m = mark.get(); m && m->activeSelf() != on) m->setActive(on);
}

}  // namespace tr
