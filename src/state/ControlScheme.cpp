/*
 * Translates a control scheme between the session's two steering flags, the number and text kept
 * in preferences, and the label the player reads. stepFlags changes only the flags and store
 * changes only the preferences, so a choice that must act now and be remembered needs both.
 * applyStored carries the saved choice back into the flags.
 */
#include "state/ControlScheme.h"
#include "state/game_session.h"

#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr::controls {

std::optional<ControlScheme> current() {
  bool wheel = GameSession::current().steerByWheel, tilt = GameSession::current().steerByAccelerometer;
  if (wheel && tilt) return std::nullopt;
  if (wheel) return ControlScheme::SteeringWheel;
  return tilt ? ControlScheme::Tilt : ControlScheme::Buttons;
}

void apply(ControlScheme s) {
  // Both flags are written on every call, so no flag of the previous scheme stays set; Buttons
  // clears the two.
  GameSession::current().steerByWheel = s == ControlScheme::SteeringWheel;
  GameSession::current().steerByAccelerometer = s == ControlScheme::Tilt;
}

ControlScheme next(ControlScheme s) {
  switch (s) {
    case ControlScheme::SteeringWheel: return ControlScheme::Buttons;
    case ControlScheme::Buttons: return ControlScheme::Tilt;
    case ControlScheme::Tilt: return ControlScheme::SteeringWheel;
  }
  return ControlScheme::SteeringWheel;
}

std::optional<ControlScheme> stepFlags() {
  std::optional<ControlScheme> s = current();
  if (!s) return std::nullopt;
  ControlScheme n = next(*s);
  apply(n);
  return n;
}

std::optional<ControlScheme> fromControlSelected(int value) {
  if (value < 0 || value > 2) return std::nullopt;
  return ControlScheme(value);
}

// The enumerator's own value is what gets stored, so renumbering the enum would change the meaning
// of saved choices.
int toControlSelected(ControlScheme s) { return int(s); }

std::optional<ControlScheme> fromControlText(const std::string& text) {
  if (text == "Steering") return ControlScheme::SteeringWheel;
  if (text == "Buttons") return ControlScheme::Buttons;
  if (text == "Tilt") return ControlScheme::Tilt;
  return std::nullopt;
}

const char* toControlText(ControlScheme s) {
  switch (s) {
    case ControlScheme::SteeringWheel: return "Steering";
    case ControlScheme::Buttons: return "Buttons";
    case ControlScheme::Tilt: return "Tilt";
  }
  return "Steering";
}

const char* displayName(ControlScheme s) {
  switch (s) {
    case ControlScheme::SteeringWheel: return "Steering wheel";
    case ControlScheme::Buttons: return "Buttons";
    case ControlScheme::Tilt: return "Tilt";
  }
  return "";
}

void store(ControlScheme s) {
  Prefs::setInt(keys::ControlSelected, toControlSelected(s));
  Prefs::setString(keys::Control, toControlText(s));
}

void applyStored() {
  // The text is applied second and wins when both keys name a scheme: 2 with "Buttons" sets Tilt
  // first, then ends on Buttons.
  if (auto s = fromControlSelected(Prefs::getInt(keys::ControlSelected))) apply(*s);
  if (auto s = fromControlText(Prefs::getString(keys::Control))) apply(*s);
}

}  // namespace tr::controls
