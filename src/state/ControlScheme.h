// The control scheme of the player's car: steering wheel, buttons or tilt.
// The scheme lives in the vehicle controller's two shared steering flags
// (steer-by-wheel, steer-by-accelerometer); this names the three pairs,
// reads and writes them, holds the one cycle the change-control buttons
// step through, and maps the scheme to and from the two stored keys:
// "ControlSelected" (0 wheel, 1 buttons, 2 tilt) and "Control"
// ("Steering", "Buttons", "Tilt").
#pragma once
#include <optional>
#include <string>

namespace tr {

enum class ControlScheme { SteeringWheel = 0, Buttons = 1, Tilt = 2 };

namespace controls {

// The scheme the flags hold now; empty when both flags are set (no scheme
// of the cycle).
std::optional<ControlScheme> current();
void apply(ControlScheme s);
// Steering wheel -> buttons -> tilt -> steering wheel.
ControlScheme next(ControlScheme s);
// Steps the flags to the next scheme and returns it; both flags set are
// left as they are (empty result).
std::optional<ControlScheme> stepFlags();

std::optional<ControlScheme> fromControlSelected(int value);
int toControlSelected(ControlScheme s);
std::optional<ControlScheme> fromControlText(const std::string& text);
const char* toControlText(ControlScheme s);
// What the player reads: "Steering wheel", "Buttons", "Tilt".
const char* displayName(ControlScheme s);

// Remembers the player's choice under both keys, so the level applies it
// whichever key it reads last.
void store(ControlScheme s);
// Applies "ControlSelected", then "Control" (each only when it names a
// scheme), as the level does when it starts.
void applyStored();

}  // namespace controls
}  // namespace tr
