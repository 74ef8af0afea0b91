// The back key (Esc on desktop, the Android back button): presses the first
// button of `buttons` that is shown and interactable, as a tap would, so
// back closes the open dialog or goes back one panel (menu) and pauses or
// resumes (level). Does nothing while any object of `whileShown` is shown
// (a result panel, say) or when no listed button is shown.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;

class BackKey : public Component {
 public:
  TR_COMPONENT(BackKey)
  std::vector<Ref<Button>> buttons;  // most specific first
  std::vector<ObjectRef> whileShown;

  // What one press of back does; false when it did nothing.
  bool press();
  void update() override;
  static void reflect(TypeBuilder<BackKey>& t) {
    t.field("buttons", &BackKey::buttons).field("whileShown", &BackKey::whileShown);
  }
};

}  // namespace tr
