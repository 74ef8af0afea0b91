/*
 * Decodes text once into code points, breaks it into lines, then walks each line with a pen to
 * place glyph quads. Breaker does the first two steps for both layoutText and measureText, so
 * drawn and measured sizes come from the same breaks. Breaking works in scaled pixels, and lines
 * refer to the decoded text by index, so Breaker must outlive the placing loop.
 */
#include "platform/font/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/font/utf8.h"

namespace tr {
namespace {

struct Line {
  size_t begin, end;  // code point range to draw
  float width;        // pen advance without trailing spaces
};

struct Breaker {
  FontAtlas& font;
  float scale;
  float wrapWidth;
  std::vector<char32_t> text;
  std::vector<Line> lines;

  float advance(char32_t c) { return font.glyph(c).advance * scale; }

  // One paragraph (no '\n') from b to e, greedily filled word by word.
  void paragraph(size_t b, size_t e) {
    // Without wrapping the whole paragraph is one line. Trailing spaces stay in the drawn range
    // but not in the width, so they don't shift centred or right-aligned text.
    if (wrapWidth <= 0) {
      float w = 0, trimmed = 0;
      for (size_t i = b; i < e; ++i) {
        w += advance(text[i]);
        if (text[i] != U' ') trimmed = w;
      }
      lines.push_back({b, e, trimmed});
      return;
    }
    size_t lineBegin = b, lineEnd = b;
    float lineWidth = 0;
    size_t i = b;
    bool lineHasWord = false;
    while (i < e) {
      size_t spaceBegin = i;
      float spaceWidth = 0;
      while (i < e && text[i] == U' ') spaceWidth += advance(text[i++]);
      size_t wordBegin = i;
      float wordWidth = 0;
      while (i < e && text[i] != U' ') wordWidth += advance(text[i++]);
      if (wordBegin == i) break;  // only trailing spaces remain
      // With wrapWidth 100, a line of 60 plus a space of 5 takes a word of 35 (exactly 100), but a
      // word of 40 makes 105 and starts a new line. The spaces at the break belong to neither
      // line.
      if (lineHasWord && lineWidth + spaceWidth + wordWidth > wrapWidth) {
        lines.push_back({lineBegin, lineEnd, lineWidth});
        lineBegin = wordBegin;
        lineWidth = wordWidth;
      } else {
        if (!lineHasWord) lineBegin = spaceBegin;  // keep a paragraph's leading indent
        lineWidth += spaceWidth + wordWidth;
      }
      lineEnd = i;
      lineHasWord = true;
    }
    // An empty or all-space paragraph still adds a line of zero width, so blank lines keep their
    // height.
    lines.push_back({lineBegin, lineHasWord ? lineEnd : lineBegin, lineWidth});
  }

  void run(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
      char32_t c = decodeUtf8Next(utf8, pos);
      // Dropping '\r' makes "\r\n" a single break.
      if (c == U'\r') continue;
      text.push_back(c == U'\t' ? U' ' : c);
    }
    if (text.empty()) return;
    size_t start = 0;
    // Runs one step past the end to close the last paragraph. "a\n" gives paragraph(0, 1) and then
    // paragraph(2, 2), an empty second line.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == U'\n') {
        paragraph(start, i);
        start = i + 1;
      }
    }
  }
};

float widest(const std::vector<Line>& lines) {
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return w;
}

float scaleFor(const FontAtlas& font, float pixelSize) {
  // Zero marks an unusable size, and callers then return an empty result. A 32 px atlas asked for
  // 16 px gives 0.5.
  return font.pixelSize() > 0 && pixelSize > 0 ? pixelSize / float(font.pixelSize()) : 0.0f;
}

}  // namespace

TextLayout layoutText(FontAtlas& font, std::string_view utf8, float pixelSize, float wrapWidth, TextAlign align,
                      float boxWidth) {
  TextLayout out;
  float scale = scaleFor(font, pixelSize);
  if (scale <= 0) return out;
  Breaker br{font, scale, wrapWidth, {}, {}};
  br.run(utf8);  // touches every glyph, so the atlas is final before UVs are read
  float lineHeight = font.lineHeight() * scale;
  out.width = widest(br.lines);
  out.height = float(br.lines.size()) * lineHeight;
  float box = boxWidth > 0 ? boxWidth : out.width;
  // Share of the free space put left of the line: a 120 px line centred in a box of 200 starts at
  // 40.
  float alignFactor = align == TextAlign::Center ? 0.5f : align == TextAlign::Right ? 1.0f : 0.0f;

  for (size_t li = 0; li < br.lines.size(); ++li) {
    const Line& line = br.lines[li];
    // Whole-pixel line origins keep unscaled text crisp.
    float penX = std::round((box - line.width) * alignFactor);
    float baseline = std::round(float(li) * lineHeight + font.ascent() * scale);
    for (size_t i = line.begin; i < line.end; ++i) {
      const FontAtlas::Glyph& g = font.glyph(br.text[i]);
      // A glyph without pixels adds no quad but still moves the pen.
      if (g.w > 0 && g.h > 0) {
        float x0 = penX + g.bearingX * scale;
        float y0 = baseline - g.bearingY * scale;
        out.quads.push_back({x0, y0, x0 + float(g.w) * scale, y0 + float(g.h) * scale, g.u0, g.v0, g.u1, g.v1});
      }
      penX += g.advance * scale;
    }
  }
  return out;
}

void measureText(FontAtlas& font, std::string_view utf8, float pixelSize, float wrapWidth, float& outW, float& outH) {
  outW = outH = 0;
  float scale = scaleFor(font, pixelSize);
  if (scale <= 0) return;
  Breaker br{font, scale, wrapWidth, {}, {}};
  br.run(utf8);
  outW = widest(br.lines);
  outH = float(br.lines.size()) * font.lineHeight() * scale;
}

}  // namespace tr
