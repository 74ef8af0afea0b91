// The player's controls as the input source of the level's car. Each fixed
// step, unless the car's autopilot drives, it reads the keyboard (arrows /
// W A S D, Space = handbrake, R = back on the road: CarRecovery beside it
// puts the car at the last route point passed) and the
// on-screen controls of the scheme the two shared steering flags choose
// (wheel, arrow buttons or tilt; pedals in every scheme), and writes the
// car's throttle, steer and brake.
//
// Steering eases in and returns: the steer moves toward what the player
// asks at `steerInRate` and back toward the centre at `steerReturnRate`
// (per second), and the lock narrows with speed, so a held key turns the
// car steadily instead of spinning it. The brake pedal and the reverse keys
// brake while the car rolls forward and reverse once it has stopped.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class VehicleController;

class PlayerCarInput : public Component {
 public:
  TR_COMPONENT(PlayerCarInput)
  float steerInRate = 3.0f;       // steer units per second toward the asked steer
  float steerReturnRate = 5.0f;   // per second back toward the centre
  float cornerDegreesPerSecond = 75.0f;  // how fast full steering turns the car once moving
  float wheelBase = 2.7f;                // metres between the axles, for that turn
  float coastBrake = 0.2f;               // share of the brake force with no pedal down
  float reverseBelowSpeed = 0.5f; // m/s: the brake reverses below this forward speed

  // What the player asks this step, before easing: -1..1 each.
  static float askedSteer();
  static float askedThrottle();
  // The eased steer (before the speed narrowing), -1..1.
  float steerValue() const { return steer_; }

  void update() override;
  void fixedUpdate() override;
  static void reflect(TypeBuilder<PlayerCarInput>& t);

 private:
  VehicleController* car() const;
  float steer_ = 0;
};

}  // namespace tr
