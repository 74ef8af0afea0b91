// Whether the device has an accelerometer, asked of SDL's sensors once when
// a window opens (desktops have none; phones report one). Headless runs
// never ask, so Input reports none there.
#pragma once

namespace tr {

// True when SDL lists a sensor of the accelerometer type. Starts and stops
// SDL's sensor subsystem for the question; false when it cannot start.
bool probeAccelerometer();

}  // namespace tr
