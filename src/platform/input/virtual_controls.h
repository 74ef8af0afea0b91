// The on-screen driving controls' state: held buttons (left, right,
// accelerate, brake) and the steering wheel's position. UI components of
// the HUD write it; the car controller reads it.
#pragma once
#include <string_view>

namespace tr {

class VirtualControls {
 public:
  static void setHeld(std::string_view control, bool held);  // "left", "right", "accelerate", "brake"
  static bool held(std::string_view control);
  static void setWheel(float v);  // -1 (full left) .. 1 (full right)
  static float wheel();
  static float throttle();      // accelerate held: 1
  static bool brakeHeld();
  static float buttonsSteer();  // right - left
  static void reset();
};

}  // namespace tr
