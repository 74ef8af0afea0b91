#include "platform/ui/graphic.h"

#include "platform/font/font_atlas.h"
#include "platform/font/text_layout.h"
#include "platform/ui/ui_fonts.h"

namespace tr {
TR_REGISTER(Text)
TR_REGISTER(Image)
TR_REGISTER(RawImage)

Vec2 Text::preferredSize() const {
  float w = 0, h = 0;
  measureText(UiFonts::atlas(bold), text, fontSize, 0, w, h);
  return {w, h};
}

FontAtlas& UiFonts::atlas(bool bold) {
  static FontAtlas regular, strong;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    regular.loadDefault(32, false);
    strong.loadDefault(32, true);
  }
  return bold ? strong : regular;
}

}  // namespace tr
