// Layout helpers: ContentSizeFitter sizes its rectangle to its text;
// GridLayout places the children in rows and columns; ScrollRect clips its
// content child and scrolls it with drag and the wheel.
#pragma once
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/reflect.h"

namespace tr {

class ContentSizeFitter : public Component {
 public:
  TR_COMPONENT(ContentSizeFitter)
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Applies the fit now (the UI system also applies it every frame).
  void fit();
  void lateUpdate() override { fit(); }
  static void reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
  }
};

class GridLayout : public Component {
 public:
  TR_COMPONENT(GridLayout)
  Vec2 cellSize{100, 100};
  Vec2 spacing{10, 10};
  int columns = 5;
  Vec2 padding{10, 10};
  bool fitHeight = true;  // grows its height to hold every active child
  // Places the active children (top-left first).
  void arrange();
  void lateUpdate() override { arrange(); }
  void start() override { arrange(); }
  static void reflect(TypeBuilder<GridLayout>& t) {
    t.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("columns", &GridLayout::columns)
        .field("padding", &GridLayout::padding)
        .field("fitHeight", &GridLayout::fitHeight);
  }
};

class ScrollRect : public Component {
 public:
  TR_COMPONENT(ScrollRect)
  ObjectRef content;   // child whose rectangle moves
  bool vertical = true;
  bool horizontal = false;
  float wheelStep = 60;  // pixels per wheel notch
  // Shown only while the content does not fit the view along a scrolled
  // axis (a "drag to scroll" hint); optional.
  ObjectRef overflowHint;
  Vec2 offset{0};        // current scroll, pixels (0 = top)
  // Scrolls by pixels, clamped to the content's extent.
  void scrollBy(Vec2 delta);
  void clamp();
  // Whether the content reaches past the view along a scrolled axis.
  bool overflows() const;
  void lateUpdate() override;
  static void reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .field("wheelStep", &ScrollRect::wheelStep)
        .field("overflowHint", &ScrollRect::overflowHint);
  }
};

}  // namespace tr
