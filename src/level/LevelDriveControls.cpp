#include "level/LevelDriveControls.h"
#include "platform/core/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/input/virtual_controls.h"
#include "platform/input/input.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/core/time.h"

namespace tr {
TR_REGISTER(LevelDriveControls)

void LevelDriveControls::reflect(TypeBuilder<LevelDriveControls>& t) {
  t.field("wheelGroup", &LevelDriveControls::wheelGroup)
      .field("buttonGroup", &LevelDriveControls::buttonGroup)
      .field("tiltGroup", &LevelDriveControls::tiltGroup)
      .field("steeringWheel", &LevelDriveControls::steeringWheel)
      .field("gas", &LevelDriveControls::gas)
      .field("brake", &LevelDriveControls::brake)
      .field("left", &LevelDriveControls::left)
      .field("right", &LevelDriveControls::right)
      .field("wheelTurnDegrees", &LevelDriveControls::wheelTurnDegrees)
      .field("wheelDragRange", &LevelDriveControls::wheelDragRange)
      .field("wheelReturnRate", &LevelDriveControls::wheelReturnRate);
}

void LevelDriveControls::update() {
  showScheme();
  readControls();
}

void LevelDriveControls::onDisable() { VirtualControls::reset(); }

void LevelDriveControls::showScheme() {
  bool wheel = VehicleController::steerByWheel, tilt = VehicleController::steerByAccelerometer;  // as the flags say
  auto show = [](const ObjectRef& o, bool on) {
    if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
  };
  show(wheelGroup, wheel && !tilt);
  show(tiltGroup, tilt);
  show(buttonGroup, !wheel && !tilt);
}

void LevelDriveControls::readControls() {
  auto held = [](const Ref<Button>& b) {
    Button* x = b.get();
    return x && x->pressed && x->gameObject().activeInHierarchy();
  };
  VirtualControls::setHeld("accelerate", held(gas));
  VirtualControls::setHeld("brake", held(brake));
  VirtualControls::setHeld("left", held(left));
  VirtualControls::setHeld("right", held(right));

  // The wheel: a horizontal drag that starts on it turns it (about its own
  // centre, where it stays); it eases back to the centre when released.
  Button* wb = steeringWheel.get();
  if (!wb || !wb->gameObject().activeInHierarchy()) {
    dragging_ = false;
    wheelSteer_ = 0;
    VirtualControls::setWheel(0);
    return;
  }
  float x = UiScreen::toCanvas(Input::pointerPosition(), 720).x;
  if (wb->pressed && !dragging_) {
    dragStartX_ = x;
    dragStartSteer_ = wheelSteer_;
  }
  dragging_ = wb->pressed;
  if (dragging_) {
    wheelSteer_ = std::clamp(dragStartSteer_ + (x - dragStartX_) / std::max(1.f, wheelDragRange), -1.f, 1.f);
  } else {
    float dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.02f;
    float back = wheelReturnRate * dt;
    wheelSteer_ = std::abs(wheelSteer_) <= back ? 0 : wheelSteer_ - std::copysign(back, wheelSteer_);
  }
  VirtualControls::setWheel(wheelSteer_);
  if (auto* rt = wb->gameObject().getComponent<RectTransform>()) rt->rotation = -wheelSteer_ * wheelTurnDegrees;
}

}  // namespace tr
