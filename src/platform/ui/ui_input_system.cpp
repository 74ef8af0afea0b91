/*
 * Turns the pointer and wheel state of each frame into button taps and scrolling. The pointer is
 * mapped to canvas pixels first. A press remembers the button and the scroll area under it, held
 * frames drag that area, and the release taps only when no drag began and the same button is still
 * under the pointer.
 */
#include "platform/ui/ui_input_system.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace tr {
namespace {
// A later match replaces an earlier one, so where areas overlap the last in the world's find order
// wins.
ScrollRect* scrollAt(Vec2 p) {
  ScrollRect* found = nullptr;
  if (World* w = World::current())
    for (ScrollRect* s : w->findObjectsOfType<ScrollRect>())
      if (auto* r = s->gameObject().getComponent<RectTransform>(); r && s->isActiveAndEnabled() && r->rect().contains(p))
        found = s;
  return found;
}
}  // namespace

void UiInputSystem::beginFrame() {
  Vec2 p = UiScreen::toCanvas(Input::pointerPosition(), 720);
  if (float wheel = Input::getAxis("Mouse ScrollWheel"); wheel != 0)
    if (ScrollRect* s = scrollAt(p)) s->scrollBy({0, -wheel * 10 * s->wheelStep});
  bool up = Input::pointerUp();
  if (Input::pointerDown() && up && Input::pointerHeld()) {
    // Let go and pressed again within one frame: the old press ends first
    // (no tap: where it was let go is not known), then the new one begins.
    if (GameObject* po = pressedButton_.get())
      if (auto* b = po->getComponent<Button>()) b->pressed = false;
    pressedButton_.reset();
    dragScroll_.reset();
    up = false;
  }
  if (Input::pointerDown()) {
    downAt_ = last_ = p;
    dragging_ = false;
    Button* b = UiSystem::hitTest(p);
    pressedButton_ = b ? b->gameObject().ref() : ObjectRef();
    if (b) b->pressed = true;
    ScrollRect* s = scrollAt(p);
    dragScroll_ = s ? s->gameObject().ref() : ObjectRef();
  } else if (Input::pointerHeld()) {
    // Once set, dragging_ lasts until the next press: moving 13 pixels away and back again still
    // gives no tap.
    if (glm::length(p - downAt_) > 12) dragging_ = true;
    if (dragging_)
      if (GameObject* so = dragScroll_.get())
        if (auto* s = so->getComponent<ScrollRect>()) s->scrollBy({-(p.x - last_.x), p.y - last_.y});
    // Kept current below the threshold too, so the first drag step scrolls by one frame's movement
    // and does not jump.
    last_ = p;
  }
  if (up) {
    GameObject* po = pressedButton_.get();
    if (po)
      if (auto* b = po->getComponent<Button>()) b->pressed = false;
    if (po && !dragging_ && UiSystem::hitTest(p) == po->getComponent<Button>()) UiSystem::tap(p);
    pressedButton_.reset();
    dragScroll_.reset();
  }
}

}  // namespace tr
