// Reads the window's SDL events into Input once a frame: keys (arrows,
// WASD, Space, R, Escape, Return, F1, F3), the accelerometer when SDL has
// one (else Q and E tilt an emulated one left and right), the mouse or the first touch finger as
// the pointer (in drawable pixels, y down), every further finger as a press
// of its own, pointer motion and the wheel.
// Window-level events (close, resize) are reported to the caller; the app's
// life (background, foreground, low memory) to AppMoments.
#pragma once
#include <cstdint>
#include <map>

#include "platform/core/math.h"
#include "platform/os/sdl_library.h"

union SDL_Event;

namespace tr {

class Window;

class SdlInput {
 public:
  struct Result {
    bool quit = false;     // the window was closed (or the app asked to quit)
    bool resized = false;  // the drawable size may have changed
    bool exposed = false;  // the window's pixels were lost or shown again: draw the frame anew
  };

  SdlInput() = default;
  ~SdlInput();  // closes the accelerometer
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Calls Input::beginFrame, then drains the event queue. dt (real seconds
  // since the last pump) eases the emulated tilt.
  Result pump(const Window& window, float dt);
  // One event; for pump and tests.
  void handle(const SDL_Event& e, const Window& window, Result& result);
  // Reads the accelerometer of this SDL sensor instance id from its update
  // events (pump opens the device's first one itself; tests name an id).
  void useAccelerometer(int32_t sensorId);

  // An accelerometer reading (m/s^2, SDL's axes for a device held upright in
  // portrait) as the game's tilt: the device held in landscape with its top
  // to the left, in units of g, gravity pointing down the screen (0, -1, 0).
  static Vec3 landscapeTilt(const float sdlAccel[3]);

 private:
  int64_t finger_ = -1;  // the touch finger acting as the pointer, -1 = none
  std::map<int64_t, uint64_t> otherFingers_;  // further fingers: SDL finger id -> press id
  bool mouseHeld_ = false;
  float tilt_ = 0;  // emulated accelerometer x
  bool sensorLooked_ = false;
  int32_t accelId_ = -1;       // SDL sensor instance read, -1 = none
  void* accelDevice_ = nullptr;  // SDL_Sensor opened by pump
  bool sensorsStarted_ = false;
  SdlLibrary sdl_;  // opened by the first pump (a window has loaded SDL by then)
};

}  // namespace tr
