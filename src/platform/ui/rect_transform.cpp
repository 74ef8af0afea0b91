/*
 * Computes rectangles on demand by walking up the parents; nothing is cached, so a change to an
 * ancestor shows in the next rect() call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_screen.h"

namespace tr {
TR_REGISTER(RectTransform)

namespace {
UiRect parentRect(const GameObject& o) {
  GameObject* p = o.parent().get();
  if (!p) return UiRect{0, 0, 1280, 720};
  // A canvas lays its children out inside the screen's safe area.
  if (auto* c = p->getComponent<Canvas>()) {
    const Vec4 safe = UiScreen::safeCanvasRect(c->referenceResolution.y);
    return UiRect{safe.x, safe.y, safe.z, safe.w};
  }
  if (auto* r = p->getComponent<RectTransform>()) return r->rect();
  // A parent without a layout rectangle is skipped, so its children use the nearest ancestor that
  // has one.
  return parentRect(*p);
}
}  // namespace

UiRect RectTransform::rect() const {
  const GameObject& o = gameObject();
  if (auto* c = o.getComponent<Canvas>()) {
    Vec2 s = c->canvasSize();
    return UiRect{0, 0, s.x, s.y};
  }
  UiRect pr = parentRect(o);
  float ax0 = pr.x + anchorMin.x * pr.w, ax1 = pr.x + anchorMax.x * pr.w;
  float ay0 = pr.y + anchorMin.y * pr.h, ay1 = pr.y + anchorMax.y * pr.h;
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  // In a 1280-wide parent at x 0, the defaults give px = 640, w = 100 and a left edge of 590.
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  UiRect r{px - pivot.x * w, py - pivot.y * h, w, h};
  // The content of a scroll area moves with its scroll offset.
  if (GameObject* p = o.parent().get())
    if (auto* s = p->getComponent<ScrollRect>(); s && s->content.get() == &o) {
      r.x -= s->offset.x;
      r.y += s->offset.y;
    }
  return r;
}

void RectTransform::setSize(Vec2 s) {
  Vec2 cur = size();
  // The anchored part stays fixed, so adding the difference is enough: 380 wide with a delta of
  // -20, set to 300, gives -100.
  sizeDelta += s - cur;
}

}  // namespace tr
