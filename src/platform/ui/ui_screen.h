// The size of the screen the UI is laid out for (window pixels), per engine.
// Headless runs keep the default 1280 × 720, so layout matches the window
// build. The window backend sets it when it opens and on every resize.
#pragma once
#include "platform/core/engine_local.h"
#include "platform/core/math.h"

namespace tr {

class UiScreen {
 public:
  static Vec2 size() { return state().size; }
  static void setSize(Vec2 s) { state().size = s; }
  // Window pixels (y down) to canvas pixels (y up) of a canvas of height refH.
  static Vec2 toCanvas(Vec2 windowPx, float refH) {
    const Vec2 size = state().size;
    float scale = size.y / refH;
    return {windowPx.x / scale, (size.y - windowPx.y) / scale};
  }

 private:
  struct State {
    Vec2 size{1280, 720};
  };
  static State& state() { return engineLocal<State>(); }
};

}  // namespace tr
