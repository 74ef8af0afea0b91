// The root of a UI tree. Its rectangle is the reference resolution; the
// window scales it to fit (by height), so the UI keeps its layout at any
// window size. Canvases draw over the 3D view in order of sortingOrder.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Canvas : public Component {
 public:
  TR_COMPONENT(Canvas)
  Vec2 referenceResolution{1280, 720};
  int sortingOrder = 0;
  // Reference size adapted to the screen's aspect (width follows the
  // screen at the reference height).
  Vec2 canvasSize() const;
  static void reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution).field("sortingOrder", &Canvas::sortingOrder);
  }
};

}  // namespace tr
