#include "level/PlayerCarInput.h"

#include <algorithm>
#include <cmath>

#include "level/CarRecovery.h"
#include "level/GameManager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/physics/vehicle_controller.h"
#include "state/ControlScheme.h"

namespace tr {
TR_REGISTER(PlayerCarInput)

void PlayerCarInput::reflect(TypeBuilder<PlayerCarInput>& t) {
  t.field("steerInRate", &PlayerCarInput::steerInRate)
      .field("steerReturnRate", &PlayerCarInput::steerReturnRate)
      .field("cornerDegreesPerSecond", &PlayerCarInput::cornerDegreesPerSecond)
      .field("wheelBase", &PlayerCarInput::wheelBase)
      .field("coastBrake", &PlayerCarInput::coastBrake)
      .field("reverseBelowSpeed", &PlayerCarInput::reverseBelowSpeed);
}

VehicleController* PlayerCarInput::car() const {
  GameManager* gm = GameManager::Instance.get();
  GameObject* c = gm ? gm->activeCar().get() : nullptr;
  auto* v = c && c->activeInHierarchy() ? c->getComponent<VehicleController>() : nullptr;
  return v && !v->autopilotDriving() ? v : nullptr;
}

float PlayerCarInput::askedSteer() {
  float key = Input::getAxis("Horizontal");
  if (key != 0) return std::clamp(key, -1.f, 1.f);
  switch (controls::current().value_or(ControlScheme::SteeringWheel)) {
    case ControlScheme::Tilt: return std::clamp(Input::acceleration().x * 2.f, -1.f, 1.f);
    case ControlScheme::SteeringWheel: return VirtualControls::wheel();
    case ControlScheme::Buttons: return VirtualControls::buttonsSteer();
  }
  return 0;
}

float PlayerCarInput::askedThrottle() {
  float pedals = VirtualControls::throttle() - (VirtualControls::brakeHeld() ? 1.f : 0.f);
  return std::clamp(Input::getAxis("Vertical") + pedals, -1.f, 1.f);
}

void PlayerCarInput::update() {
  VehicleController* v = car();
  if (!v || !Input::keyDown(Key::R)) return;
  // Back on the road at the last route point passed, where the level has one.
  if (auto* recovery = gameObject().getComponent<CarRecovery>())
    recovery->Recover();
  else
    v->recover();
}

void PlayerCarInput::fixedUpdate() {
  VehicleController* v = car();
  if (!v) return;
  float dt = Time::current()->fixedDeltaTime();
  float want = askedSteer();
  // Toward a wider lock (or across the centre) eases in; toward the centre returns faster.
  bool widening = std::abs(want) > std::abs(steer_) && want * steer_ >= 0;
  float rate = (widening ? steerInRate : steerReturnRate) * dt;
  steer_ += std::clamp(want - steer_, -rate, rate);

  // The wheel angle that turns the car at the corner rate at this speed,
  // as a share of the car's full lock.
  float speed = v->currentSpeed();
  float maxAngle = std::max(0.01f, v->maxSteerDegrees * 0.0174533f);
  float yawRate = cornerDegreesPerSecond * 0.0174533f;
  float angle = std::atan(wheelBase * yawRate / std::max(0.1f, std::abs(speed)));
  float lock = std::min(1.f, angle / maxAngle);
  float throttle = askedThrottle();
  bool brake = Input::key(Key::Space);
  if (throttle < 0 && speed > reverseBelowSpeed) {
    brake = true;  // rolling forward: the reverse pedal brakes first
    throttle = 0;
  }
  v->throttle = throttle;
  v->steer = steer_ * lock;
  v->brake = brake;
  v->coastBrake = throttle == 0 && !brake ? coastBrake : 0.f;
}

}  // namespace tr
