// The complete panel's reward line: shows on the text of its own object what
// this completion paid into "Coins" (the level reward, and with "(2X)" the
// level reward and its double once a 2X video paid it), read from the live
// GameManager while the panel shows. Once the double is paid, the 2X
// button (`doubleButton`) stops taking presses: one double per completion.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;

class CompleteRewardLabel : public Component {
 public:
  TR_COMPONENT(CompleteRewardLabel)
  Ref<Button> doubleButton;  // may be empty

  void update() override;
  static void reflect(TypeBuilder<CompleteRewardLabel>& t) {
    t.field("doubleButton", &CompleteRewardLabel::doubleButton);
  }
};

}  // namespace tr
