// A button: taps on its rectangle run its onClick event (the calls bound in
// the scene, then run-time listeners). A non-interactable button looks
// dimmed and ignores taps. A tap reaches only the topmost active,
// interactable button under the pointer.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace tr {

class Button : public Component {
 public:
  TR_COMPONENT(Button)
  bool interactable = true;
  Event onClick;
  Color normalColor{1, 1, 1, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};  // multiplies the graphic while not interactable
  bool pressed = false;  // pointer held down on it (drawn darker)

  void setInteractable(bool b) { interactable = b; }
  // Runs the click as a tap would (the UI system checks hit-testing first).
  void click();
  static void reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("disabledColor", &Button::disabledColor);
  }
};

}  // namespace tr
