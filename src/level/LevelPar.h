// A level's par time and its stars. Par comes from the level's own data:
// the length of the route the level carries (from the spawn of the mode to
// past the finish) at the mode's reference pace, a pace the autopilot keeps
// on every level, so par never asks for more than a clean run gives. Stars:
// three within par, two within 1.5 x par, one for finishing.
#pragma once

namespace tr {

namespace par {

// Metres per second a clean run averages over the route, per mode; 0 for a
// mode without levels.
float referencePace(int mode);
// Metres of the route of that level (0 when the mode or level has none).
float routeMetres(int mode, int level);
// Whole seconds, rounded up; 0 when the level has no route.
int parSeconds(int mode, int level);
// 1..3 for a finished run of `seconds` against `parSeconds` (> 0).
int stars(double seconds, int parSeconds);

}  // namespace par

}  // namespace tr
