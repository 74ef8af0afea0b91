// The layout rectangle of a UI object, placed in its parent's rectangle by
// anchors (0..1 of the parent), a pivot (0..1 of itself), an anchored
// position (pixels from the anchor point to the pivot) and a size delta
// (pixels added to the anchored size), with a rotation in degrees. Pixels
// are canvas pixels of the canvas's reference resolution; y grows upward
// as in the parent's space, (0,0) at the bottom left.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, canvas pixels
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform : public Component {
 public:
  TR_COMPONENT(RectTransform)
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};
  float rotation = 0;

  // This rectangle in canvas pixels (ignores rotation), computed from the
  // parents' rectangles. Scroll offsets of a ScrollRect parent are included.
  UiRect rect() const;
  // The size as laid out.
  Vec2 size() const { UiRect r = rect(); return {r.w, r.h}; }
  void setSize(Vec2 s);  // keeps anchors; adjusts sizeDelta

  static void reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("rotation", &RectTransform::rotation);
  }
};

}  // namespace tr
