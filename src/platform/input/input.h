// Input state for one frame: keyboard, pointer (mouse or the first touch),
// the presses (every finger on the screen and every mouse press, each with
// its own id, for controls held at the same time), the pointer axes
// "Mouse X", "Mouse Y" (movement this frame) and "Mouse ScrollWheel", and
// the accelerometer (emulated on desktop by keys).
// The window backend feeds it each frame; tests feed it directly.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tr {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, R, Escape, Return, F1, F3, TiltLeft, TiltRight, Count };

// One finger on the screen or one press of the mouse button, from the
// moment it goes down to the frame it is lifted. A mouse button let go and
// pressed again within one frame gives two presses: the old one ends, a
// new one begins.
struct Press {
  uint64_t id = 0;     // unique while the engine runs; never 0
  Vec2 position{0};    // window pixels, y down
  Vec2 start{0};       // where it went down: a press that began and moved within one frame is still known by it
  bool began = false;  // went down this frame
  bool ended = false;  // lifted this frame (kept in the list for this frame only)
};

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
  // The device has an accelerometer, so acceleration() is its reading;
  // without one it is the keys' emulation (Q and E) and tilt steering says so.
  static bool accelerometerPresent();
  static const std::vector<Press>& presses();

  // Backend and test side.
  static void beginFrame();  // clears per-frame edges and axes
  static void setKey(Key k, bool held);
  // The pointer is also a press: holding it begins one, letting go ends it.
  static void setPointer(Vec2 windowPos, bool held);
  // Presses other than the pointer's (the second and later fingers).
  static uint64_t pressBegin(Vec2 windowPos);
  static void pressMove(uint64_t id, Vec2 windowPos);
  static void pressEnd(uint64_t id, Vec2 windowPos);
  static void addPointerDelta(Vec2 delta);  // axes "Mouse X"/"Mouse Y" (units: 1/20 of a window pixel... see cpp)
  static void setAxis(std::string_view name, float v);  // tests: set an axis directly
  static void addScroll(float notches);
  static void setAcceleration(Vec3 a);
  static void setAccelerometerPresent(bool present);
  static void reset();
};

}  // namespace tr
