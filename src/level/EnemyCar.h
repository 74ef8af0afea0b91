// A rival car: reaching a "Finish_Point" trigger before the player fails the
// level. How it moves is another component's job (LevelRivalDriver).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class EnemyCar : public Component {
 public:
  TR_COMPONENT(EnemyCar)
  void onTriggerEnter(const Contact& c) override;
  static void reflect(TypeBuilder<EnemyCar>&) {}
};

}  // namespace tr
