// Reads the window's SDL events into Input once a frame: keys (arrows,
// WASD, Space, R, Escape, Return, F1, F3; Q and E tilt the emulated
// accelerometer left and right), the mouse or the first touch finger as
// the pointer (in drawable pixels, y down), every further finger as a press
// of its own, pointer motion and the wheel.
// Window-level events (close, resize) are reported to the caller.
#pragma once
#include <cstdint>
#include <map>

#include "platform/core/math.h"

union SDL_Event;

namespace tr {

class Window;

class SdlInput {
 public:
  struct Result {
    bool quit = false;     // the window was closed (or the app asked to quit)
    bool resized = false;  // the drawable size may have changed
  };

  // Calls Input::beginFrame, then drains the event queue. dt (real seconds
  // since the last pump) eases the emulated tilt.
  Result pump(const Window& window, float dt);
  // One event; for pump and tests.
  void handle(const SDL_Event& e, const Window& window, Result& result);

 private:
  int64_t finger_ = -1;  // the touch finger acting as the pointer, -1 = none
  std::map<int64_t, uint64_t> otherFingers_;  // further fingers: SDL finger id -> press id
  bool mouseHeld_ = false;
  float tilt_ = 0;  // emulated accelerometer x
};

}  // namespace tr
