// The size of the screen the UI is laid out for (window pixels), per engine,
// and its safe area: the insets a notch or rounded corners leave (left, top,
// right, bottom, in the same pixels). Headless runs keep the default
// 1280 × 720 and no insets, so layout matches the window build. The window
// backend sets the size when it opens and on every resize; the app sets the
// insets (--safe-area; SDL 2 reports none of its own).
#pragma once
#include <algorithm>

#include "platform/core/engine_local.h"
#include "platform/core/math.h"

namespace tr {

class UiScreen {
 public:
  static Vec2 size() { return state().size; }
  static void setSize(Vec2 s) { state().size = s; }
  static Vec4 safeInsets() { return state().insets; }
  static void setSafeInsets(Vec4 leftTopRightBottom) { state().insets = glm::max(leftTopRightBottom, Vec4(0)); }
  // The safe part of a canvas of height refH, in its pixels (y up): what a
  // canvas gives its children to lay out in.
  static Vec4 safeCanvasRect(float refH) {
    const Vec2 size = state().size;
    const float scale = size.y > 0 ? size.y / refH : 1.0f;
    const Vec4 in = state().insets / scale;
    const float w = size.y > 0 ? refH * size.x / size.y : refH * 16.0f / 9.0f;
    return {in.x, in.w, std::max(0.0f, w - in.x - in.z), std::max(0.0f, refH - in.y - in.w)};
  }
  // Window pixels (y down) to canvas pixels (y up) of a canvas of height refH.
  static Vec2 toCanvas(Vec2 windowPx, float refH) {
    const Vec2 size = state().size;
    float scale = size.y / refH;
    return {windowPx.x / scale, (size.y - windowPx.y) / scale};
  }

 private:
  struct State {
    Vec2 size{1280, 720};
    Vec4 insets{0};
  };
  static State& state() { return engineLocal<State>(); }
};

}  // namespace tr
