#include "platform/ui/drive_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"

namespace tr {
TR_REGISTER(DriveButton)
TR_REGISTER(SteeringWheel)

void DriveButton::update() {
  auto* b = gameObject().getComponent<Button>();
  bool held = b && b->interactable && b->pressed && Input::pointerHeld();
  VirtualControls::setHeld(control, held);
}

void DriveButton::onDisable() { VirtualControls::setHeld(control, false); }

void SteeringWheel::update() {
  auto* rt = gameObject().getComponent<RectTransform>();
  Vec2 p = UiScreen::toCanvas(Input::pointerPosition(), 720);
  if (Input::pointerDown() && rt && rt->rect().contains(p)) {
    dragging_ = true;
    startX_ = p.x;
    startValue_ = value;
  }
  if (!Input::pointerHeld()) dragging_ = false;
  float dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.02f;
  if (dragging_) {
    value = std::clamp(startValue_ + (p.x - startX_) / dragRange, -1.f, 1.f);
  } else {
    float back = returnSpeed * dt;
    value = std::abs(value) <= back ? 0 : value - back * (value > 0 ? 1 : -1);
  }
  if (rt) rt->rotation = -value * maxAngle;
  VirtualControls::setWheel(value);
}

void SteeringWheel::onDisable() {
  value = 0;
  VirtualControls::setWheel(0);
}

}  // namespace tr
