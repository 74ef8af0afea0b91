// On-screen driving controls. DriveButton holds one control ("left",
// "right", "accelerate", "brake") while the pointer presses its button.
// SteeringWheel is dragged sideways to steer and springs back when let go;
// its object turns with it.
#pragma once
#include <string>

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
  bool dragging_ = false;
  float startX_ = 0, startValue_ = 0;
};

}  // namespace tr
