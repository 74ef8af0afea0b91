/*
 * Runs a button's click event while it is interactable and active.
 */
#include "platform/ui/button.h"

namespace tr {
TR_REGISTER(Button)

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

}  // namespace tr
