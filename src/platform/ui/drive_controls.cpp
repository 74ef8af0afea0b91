/*
 * Turns presses into driving input, with each control remembering its presses by id. An update
 * first lets go of presses that are gone or ended, then takes up new ones that began on the
 * control, and finally writes the result to VirtualControls. Disabling a control clears its
 * presses and writes the released value.
 */
#include "platform/ui/drive_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace tr {
TR_REGISTER(DriveButton)
TR_REGISTER(SteeringWheel)

namespace {
const Press* findPress(uint64_t id) {
  for (const Press& p : Input::presses())
    if (p.id == id) return &p;
  return nullptr;
}
Vec2 canvasAt(const Press& p) { return UiScreen::toCanvas(p.position, 720); }
// Where the press went down: a control takes a press that began on it even
// when the finger (or a quick mouse) has already moved off it this frame.
Vec2 canvasStart(const Press& p) { return UiScreen::toCanvas(p.start, 720); }
}  // namespace

void DriveButton::update() {
  auto* b = gameObject().getComponent<Button>();
  std::erase_if(holding_, [](uint64_t id) {
    const Press* p = findPress(id);
    return !p || p->ended;
  });
  for (const Press& p : Input::presses())
    if (b && p.began && !p.ended && UiSystem::hitTest(canvasStart(p)) == b) holding_.push_back(p.id);
  // Presses stay listed while the button is not interactable, so one still down counts again once
  // it is.
  bool held = b && b->interactable && !holding_.empty();
  if (b) b->pressed = held;
  VirtualControls::setHeld(control, held);
}

void DriveButton::onDisable() {
  holding_.clear();
  VirtualControls::setHeld(control, false);
}

void SteeringWheel::update() {
  auto* rt = gameObject().getComponent<RectTransform>();
  const Press* mine = findPress(press_);
  if (!mine || mine->ended) {
    press_ = 0;
    mine = nullptr;
  }
  if (!mine && rt)
    for (const Press& p : Input::presses())
      if (p.began && !p.ended && rt->rect().contains(canvasStart(p))) {
        press_ = p.id;
        mine = &p;
        // The drag is measured from this point and value, so catching the wheel on its way back
        // does not make it jump.
        startX_ = canvasStart(p).x;
        startValue_ = value;
        break;
      }
  float dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.02f;
  if (mine) {
    // With dragRange 140, a drag of 70 to the right from centre gives 0.5.
    value = std::clamp(startValue_ + (canvasAt(*mine).x - startX_) / dragRange, -1.f, 1.f);
  } else {
    float back = returnSpeed * dt;
    // Lands on 0 when a step would reach or pass the centre, or the wheel would swing around it.
    // At returnSpeed 4 and a dt of 0.02 the step is 0.08: 0.5 becomes 0.42, and 0.05 becomes 0.
    value = std::abs(value) <= back ? 0 : value - back * (value > 0 ? 1 : -1);
  }
  if (rt) rt->rotation = -value * maxAngle;
  VirtualControls::setWheel(value);
}

void SteeringWheel::onDisable() {
  press_ = 0;
  value = 0;
  VirtualControls::setWheel(0);
}

}  // namespace tr
