// The moments of an app's life on a phone, as the platform reports them:
// going to the background (SDL's will-enter-background, a minimised window,
// lost focus), coming back, and the system running low on memory. The
// platform layer only reports; the game polls once a frame and decides what
// each moment means for it (the same shape as SDL's own event queue).
//
// Background and Foreground alternate: the several signs of one trip to the
// background (focus lost, then minimised, then will-enter-background) give a
// single Background, and the first sign of return a single Foreground.
// The queue belongs to the running engine.
#pragma once
#include <cstddef>

namespace tr {

enum class AppMoment { Background, Foreground, LowMemory };
const char* appMomentName(AppMoment m);

class AppMoments {
 public:
  // Platform side.
  static void reportBackground();
  static void reportForeground();
  static void reportLowMemory();
  // App side: the oldest moment not yet taken; false when none is left.
  static bool poll(AppMoment* out);
  // Between a Background and the next Foreground.
  static bool inBackground();
  static size_t pending();
};

}  // namespace tr
