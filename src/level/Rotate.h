// Spins its object about its own x axis by a fixed 30 degrees every frame
// (wheels, rollers). The step is per frame, not per second: the spin
// follows the frame rate and goes on while game time stands still.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Rotate : public Component {
 public:
  TR_COMPONENT(Rotate)

  static constexpr float kDegreesPerFrame = 30;

  void update() override;

  static void reflect(TypeBuilder<Rotate>&) {}
};

}  // namespace tr
