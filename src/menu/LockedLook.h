// How a locked or passed menu button looks: shows `lockedView` while the
// Button on its own object is not interactable (a locked level or mode: a
// padlock, the level number, the rule that opens it), and `passedView` on a
// level button whose level the stored progress of the chosen mode has
// passed ("LevelPassed" + "Mode"). The level number is the button's label
// (its first text).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LockedLook : public Component {
 public:
  TR_COMPONENT(LockedLook)
  ObjectRef lockedView;
  ObjectRef passedView;
  void update() override;
  static void reflect(TypeBuilder<LockedLook>& t) {
    t.field("lockedView", &LockedLook::lockedView).field("passedView", &LockedLook::passedView);
  }
};

}  // namespace tr
