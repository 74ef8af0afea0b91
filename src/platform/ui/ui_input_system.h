// Feeds pointer input to the UI each frame: a tap (press and release on the
// same button without dragging) clicks it; a drag or the wheel over a
// scroll area scrolls it. Runs after the window backend read the input.
#pragma once
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tr {

class UiInputSystem : public EngineSystem {
 public:
  const char* name() const override { return "ui-input"; }
  void beginFrame() override;

 private:
  ObjectRef pressedButton_;
  ObjectRef dragScroll_;
  Vec2 downAt_{0}, last_{0};
  bool dragging_ = false;
};

}  // namespace tr
