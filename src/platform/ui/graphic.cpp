/*
 * Measures a text in the font it is drawn with, and loads the regular and bold atlases together on
 * first request.
 */
#include "platform/core/engine_local.h"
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
  // A width of 0 means no wrapping, even when wrap is set.
  measureText(UiFonts::atlas(bold), text, fontSize, 0, w, h);
  return {w, h};
}

FontAtlas& UiFonts::atlas(bool bold) {
  struct Fonts {
    FontAtlas regular, strong;
    bool loaded = false;
  };
  Fonts& f = engineLocal<Fonts>();
  if (!f.loaded) {
    f.loaded = true;
    f.regular.loadDefault(32, false);
    f.strong.loadDefault(32, true);
  }
  return bold ? f.strong : f.regular;
}

}  // namespace tr
