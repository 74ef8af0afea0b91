// Detaches its object from its parent when it first runs, keeping its place
// in the world: content authored under a moving object (path points under
// their train, effects under a car) stays put once play begins.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class NullParent : public Component {
 public:
  TR_COMPONENT(NullParent)

  void start() override;

  static void reflect(TypeBuilder<NullParent>&) {}
};

}  // namespace tr
