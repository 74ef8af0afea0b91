// Input state for one frame: keyboard, pointer (mouse or the first touch),
// the pointer axes "Mouse X", "Mouse Y" (movement this frame) and
// "Mouse ScrollWheel", and the accelerometer (emulated on desktop by keys).
// The window backend feeds it each frame; tests feed it directly.
#pragma once
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tr {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, R, Escape, Return, F1, F3, TiltLeft, TiltRight, Count };

class Input {
 public:
  static float getAxis(std::string_view name);
  static bool key(Key k);       // held
  static bool keyDown(Key k);   // went down this frame
  static Vec2 pointerPosition();  // window pixels, y down
  static bool pointerHeld();
  static bool pointerDown();    // went down this frame
  static bool pointerUp();      // went up this frame
  static Vec3 acceleration();   // device tilt; x < 0 tilts left

  // Backend and test side.
  static void beginFrame();  // clears per-frame edges and axes
  static void setKey(Key k, bool held);
  static void setPointer(Vec2 windowPos, bool held);
  static void addPointerDelta(Vec2 delta);  // axes "Mouse X"/"Mouse Y" (units: 1/20 of a window pixel... see cpp)
  static void setAxis(std::string_view name, float v);  // tests: set an axis directly
  static void addScroll(float notches);
  static void setAcceleration(Vec3 a);
  static void reset();
};

}  // namespace tr
