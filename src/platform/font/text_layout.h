// Turns UTF-8 text into positioned glyph quads using a FontAtlas: line breaks
// at '\n', optional word wrap at spaces, and left/centre/right alignment.
// Sizes scale from the atlas's pixel size, so one atlas serves nearby sizes.
#pragma once
#include <string_view>
#include <vector>

#include "platform/font/font_atlas.h"

namespace tr {

// Pixel coordinates, y down, origin at the top-left of the text box; UVs index
// the atlas (see FontAtlas::Glyph).
struct TextQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  float width = 0, height = 0;  // widest line, and line count * line height
};

enum class TextAlign { Left, Center, Right };

// wrapWidth <= 0 disables wrapping; a single word wider than wrapWidth keeps
// its own line and overflows. Lines are aligned within boxWidth (or within
// the widest line when boxWidth <= 0). Empty text has zero size.
// Quads hold the atlas UVs current after the call; if font.version() changes
// later (the atlas grew), lay the text out again.
TextLayout layoutText(FontAtlas& font, std::string_view utf8, float pixelSize, float wrapWidth, TextAlign align,
                      float boxWidth);

// The size layoutText would report, without building quads.
void measureText(FontAtlas& font, std::string_view utf8, float pixelSize, float wrapWidth, float& outW, float& outH);

}  // namespace tr
