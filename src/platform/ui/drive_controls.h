// On-screen driving controls. DriveButton holds one control ("left",
// "right", "accelerate", "brake") while a press that began on its button
// is down. SteeringWheel is dragged sideways by the press that began on it
// and springs back when that press is lifted; its object turns with it.
// Each follows its own presses, so a pedal can be held with one finger
// while another turns the wheel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class DriveButton : public Component {
 public:
  TR_COMPONENT(DriveButton)
  std::string control;
  void update() override;
  void onDisable() override;
  static void reflect(TypeBuilder<DriveButton>& t) { t.field("control", &DriveButton::control); }

 private:
  std::vector<uint64_t> holding_;  // presses that began on the button and are still down
};

class SteeringWheel : public Component {
 public:
  TR_COMPONENT(SteeringWheel)
  float maxAngle = 110;     // degrees the wheel turns at full lock
  float dragRange = 140;    // canvas pixels of drag for full lock
  float returnSpeed = 4;    // per second, back to centre when released
  float value = 0;          // -1..1
  void update() override;
  void onDisable() override;
  static void reflect(TypeBuilder<SteeringWheel>& t) {
    t.field("maxAngle", &SteeringWheel::maxAngle)
        .field("dragRange", &SteeringWheel::dragRange)
        .field("returnSpeed", &SteeringWheel::returnSpeed);
  }

 private:
  uint64_t press_ = 0;  // the press turning the wheel, 0 = none
  float startX_ = 0, startValue_ = 0;
};

}  // namespace tr
