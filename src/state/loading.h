// The start-up scene's loading screen: sets the game time scale to 1 and,
// 3 seconds of game time later, opens the home screen ("MainMenu").
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class loading : public Component {
 public:
  TR_COMPONENT(loading)
  static constexpr double kSeconds = 3;

  void start() override;
  Routine Loadding();
  static void reflect(TypeBuilder<loading>& t) { t.routine("Loadding", &loading::Loadding); }
};

}  // namespace tr
