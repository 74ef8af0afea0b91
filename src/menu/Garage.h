// The garage's turntable view: orbits its own object (the garage camera)
// around the car, 0.5 degrees per frame about the vertical axis through the
// car's position, so the orbit speed follows the frame rate.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Garage : public Component {
 public:
  TR_COMPONENT(Garage)
  // The car's place (its object's transform); unset = the object tagged "Player".
  ObjectRef playerCar;

  static constexpr float kDegreesPerFrame = 0.5f;
  void start() override;
  void update() override;
  static void reflect(TypeBuilder<Garage>& t) { t.field("playerCar", &Garage::playerCar); }
};

}  // namespace tr
