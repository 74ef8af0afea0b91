/*
 * Polls Escape on each update and hands it to press, which clicks at most one button.
 */
#include "menu/BackKey.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace tr {
TR_REGISTER(BackKey)

bool BackKey::press() {
  for (const ObjectRef& o : whileShown)
    if (GameObject* g = o.get(); g && g->activeInHierarchy()) return false;
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    // An unusable button is passed over, so list order decides which of several usable ones gets
    // the click.
    if (!b || !b->interactable || !b->gameObject().activeInHierarchy()) continue;
    b->click();
    return true;
  }
  return false;
}

void BackKey::update() {
  if (Input::keyDown(Key::Escape)) press();
}

}  // namespace tr
