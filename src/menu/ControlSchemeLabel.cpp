#include "menu/ControlSchemeLabel.h"
#include "state/game_session.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/graphic.h"
#include "state/ControlScheme.h"

namespace tr {
TR_REGISTER(ControlSchemeLabel)
TR_REGISTER(ControlSchemeButton)

const char* ControlSchemeLabel::schemeName(bool wheel, bool tilt) {
  if (wheel && tilt) return "Wheel + tilt";
  return controls::displayName(wheel ? ControlScheme::SteeringWheel : tilt ? ControlScheme::Tilt : ControlScheme::Buttons);
}

std::string ControlSchemeLabel::line(bool wheel, bool tilt, bool accelerometer) {
  // Without a sensor the tilt choice still works by keys; say so rather than
  // let the player wonder why leaning the laptop does nothing.
  if (tilt && !wheel && !accelerometer) return kTiltWithoutSensor;
  return std::string("Controls: ") + schemeName(wheel, tilt);
}

void ControlSchemeLabel::update() {
  if (Text* t = gameObject().getComponent<Text>()) {
    const GameSession& session = GameSession::current();
    std::string want = line(session.steerByWheel, session.steerByAccelerometer, Input::accelerometerPresent());
    if (t->text != want) t->setText(want);
  }
}

bool ControlSchemeButton::chosen() const {
  auto s = controls::current();
  return s && int(*s) == scheme;
}

void ControlSchemeButton::update() {
  bool on = chosen();
  if (auto* img = gameObject().getComponent<Image>()) img->color = on ? chosenColor : normalColor;
  if (GameObject* m = mark.get(); m && m->activeSelf() != on) m->setActive(on);
}

}  // namespace tr
