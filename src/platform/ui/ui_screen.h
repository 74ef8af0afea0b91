// The size of the screen the UI is laid out for (window pixels). Headless
// runs keep the default 1280 × 720, so layout matches the window build.
#pragma once
#include "platform/core/math.h"

namespace tr {

class UiScreen {
 public:
  static Vec2 size() { return size_; }
  static void setSize(Vec2 s) { size_ = s; }
  // Window pixels (y down) to canvas pixels (y up) of a canvas of height refH.
  static Vec2 toCanvas(Vec2 windowPx, float refH) {
    float scale = size_.y / refH;
    return {windowPx.x / scale, (size_.y - windowPx.y) / scale};
  }

 private:
  static inline Vec2 size_{1280, 720};
};

}  // namespace tr
