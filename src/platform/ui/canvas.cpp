/*
 * Fits a canvas to the screen by height: with a 1280 x 720 reference, a 2000 x 1000 screen gives
 * 1440 x 720.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/ui_screen.h"

namespace tr {
TR_REGISTER(Canvas)

Vec2 Canvas::canvasSize() const {
  Vec2 screen = UiScreen::size();
  if (screen.y <= 0) return referenceResolution;
  return {referenceResolution.y * screen.x / screen.y, referenceResolution.y};
}

}  // namespace tr
