/*
 * Checks glyph lookup, atlas storage and text layout against a real font. Expected values often
 * come from the font itself, through its metrics, its glyphs or another measurement, because exact
 * sizes depend on the font file. Glyphs join the atlas on demand and texture coordinates are
 * fractions of its size, so comparisons across a growth are made in pixels.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/font/font_atlas.h"
#include "platform/font/text_layout.h"

namespace tr {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 32;
  // A fatal failure here keeps the test body from running with an empty font.
  void SetUp() override { ASSERT_TRUE(font_.loadDefault(kSize)) << "DejaVu Sans is not installed"; }

  // A wrap of 0 means lines break only at newlines.
  float width(std::string_view s, float size = kSize, float wrap = 0) {
    float w = 0, h = 0;
    measureText(font_, s, size, wrap, w, h);
    return w;
  }
  float height(std::string_view s, float size = kSize, float wrap = 0) {
    float w = 0, h = 0;
    measureText(font_, s, size, wrap, w, h);
    return h;
  }
  // Sum of atlas coverage under a glyph's rectangle.
  long coverage(const FontAtlas::Glyph& g) {
    // u0 and v0 are fractions of the atlas size, so multiplying gives back the pixel position.
    // Adding 0.5 rounds to the nearest pixel, as 11.9999 would otherwise be cut to 11.
    int x0 = int(g.u0 * float(font_.atlasWidth()) + 0.5f), y0 = int(g.v0 * float(font_.atlasHeight()) + 0.5f);
    long sum = 0;
    for (int y = y0; y < y0 + g.h; ++y)
      for (int x = x0; x < x0 + g.w; ++x) sum += font_.atlasPixels()[size_t(y * font_.atlasWidth() + x)];
    return sum;
  }

  FontAtlas font_;
};

TEST_F(FontTest, LoadsMetricsAndAnAtlas) {
  EXPECT_GT(font_.lineHeight(), float(kSize) * 0.9f);
  EXPECT_GT(font_.ascent(), 0.0f);
  EXPECT_LT(font_.ascent(), font_.lineHeight());
  // The atlas stores one byte of coverage per pixel.
  EXPECT_EQ(font_.atlasPixels().size(), size_t(font_.atlasWidth() * font_.atlasHeight()));
}

TEST_F(FontTest, GlyphOfACoversPixels) {
  const FontAtlas::Glyph& a = font_.glyph(U'A');
  EXPECT_GT(a.w, 0);
  EXPECT_GT(a.h, 0);
  EXPECT_GT(a.advance, 0.0f);
  EXPECT_GT(a.bearingY, 0.0f);
  // Asks for an average above 255 / 8, about 32 per pixel: a blank rectangle fails, but the open
  // areas of the letter are allowed for.
  EXPECT_GT(coverage(a), 255L * a.w * a.h / 8);
  const FontAtlas::Glyph& space = font_.glyph(U' ');
  EXPECT_EQ(space.w, 0);
  EXPECT_GT(space.advance, 0.0f);
}

TEST_F(FontTest, UnknownCharactersShowAsQuestionMark) {
  const FontAtlas::Glyph& q = font_.glyph(U'?');
  // A Chinese character, the highest Unicode code point and a control character. Equal texture
  // coordinates show that they share the rectangle of '?' instead of getting copies.
  for (char32_t c : {char32_t(0x4E2D), char32_t(0x10FFFF), char32_t(0x01)}) {
    const FontAtlas::Glyph& g = font_.glyph(c);
    EXPECT_EQ(g.u0, q.u0);
    EXPECT_EQ(g.v0, q.v0);
    EXPECT_EQ(g.w, q.w);
  }
}

TEST_F(FontTest, NewCharactersAreRasterisedOnDemandAndBumpTheVersion) {
  // Taken after loading, when 'A' is already in the atlas, so looking it up again must leave the
  // version alone.
  uint64_t before = font_.version();
  font_.glyph(U'A');
  EXPECT_EQ(font_.version(), before) << "cached glyphs do not change pixels";
  const FontAtlas::Glyph& zhe = font_.glyph(U'\u0416');  // Cyrillic, not pre-rasterised
  EXPECT_GT(zhe.w, 0);
  EXPECT_GT(coverage(zhe), 0L);
  EXPECT_GT(font_.version(), before);
}

TEST(FontAtlasGrowth, GrowingKeepsEarlierGlyphsInPlace) {
  FontAtlas font;
  ASSERT_TRUE(font.loadDefault(48));
  int w0 = font.atlasWidth(), h0 = font.atlasHeight();
  const FontAtlas::Glyph& a = font.glyph(U'A');
  // The pixel position is noted before growth because the fractions change with the atlas: x = 64
  // is 0.25 of a width of 256 but 0.125 of 512.
  int ax = int(a.u0 * float(w0) + 0.5f), ay = int(a.v0 * float(h0) + 0.5f);
  std::vector<uint8_t> before;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) before.push_back(font.atlasPixels()[size_t((ay + y) * w0 + ax + x)]);

  // Requests 1024 code points to overflow the first atlas. The assertion that follows ends the
  // test if nothing grew, since the comparison would then prove nothing.
  for (char32_t c = 0x100; c < 0x500; ++c) font.glyph(c);
  ASSERT_GT(font.atlasWidth() * font.atlasHeight(), w0 * h0);
  const FontAtlas::Glyph& again = font.glyph(U'A');
  // The row stride is now the new width; indexing with w0 would read the wrong rows.
  int W = font.atlasWidth();
  EXPECT_EQ(int(again.u0 * float(W) + 0.5f), ax);
  EXPECT_EQ(int(again.v0 * float(font.atlasHeight()) + 0.5f), ay);
  std::vector<uint8_t> after;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) after.push_back(font.atlasPixels()[size_t((ay + y) * W + ax + x)]);
  EXPECT_EQ(after, before);
}

TEST_F(FontTest, MeasureGrowsWithContent) {
  EXPECT_GT(width("500"), width("1"));
  EXPECT_FLOAT_EQ(width(""), 0.0f);
  EXPECT_FLOAT_EQ(height(""), 0.0f);
  EXPECT_FLOAT_EQ(height("A\nB"), 2 * height("A"));
  EXPECT_FLOAT_EQ(height("A"), font_.lineHeight());
  // 64 is twice the loaded size of 32, and one pixel of slack covers rounding.
  EXPECT_NEAR(width("Tarmac", 64), 2 * width("Tarmac"), 1.0f) << "sizes scale from the atlas size";
  EXPECT_FLOAT_EQ(width("ab   "), width("ab")) << "trailing spaces do not count";
}

TEST_F(FontTest, WrapsAtSpaces) {
  const std::string text = "one two three four";
  // The break should fall after "two", so the wrap width is one pixel more than the wider half.
  float widestPair = std::max(width("one two"), width("three four"));
  float wrap = widestPair + 1;
  EXPECT_FLOAT_EQ(height(text, kSize, 0), font_.lineHeight());
  EXPECT_FLOAT_EQ(height(text, kSize, wrap), 2 * font_.lineHeight());
  EXPECT_LE(width(text, kSize, wrap), wrap);
  EXPECT_FLOAT_EQ(width(text, kSize, wrap), widestPair);
  // A word wider than the wrap width keeps a line to itself.
  EXPECT_FLOAT_EQ(height("a extraordinarily b", kSize, 10), 3 * font_.lineHeight());
}

TEST_F(FontTest, LayoutPlacesGlyphQuadsOnTheBaseline) {
  TextLayout l = layoutText(font_, "A B", kSize, 0, TextAlign::Left, 0);
  ASSERT_EQ(l.quads.size(), 2u) << "spaces make no quad";
  const FontAtlas::Glyph& a = font_.glyph(U'A');
  const TextQuad& q = l.quads[0];
  // The text is drawn at the size the atlas was loaded with, so quads keep the glyph's own pixel
  // size.
  EXPECT_FLOAT_EQ(q.x1 - q.x0, float(a.w));
  EXPECT_FLOAT_EQ(q.y1 - q.y0, float(a.h));
  // y grows downwards from the top of the text and the baseline lies one ascent below it, where a
  // letter without a descender ends.
  EXPECT_NEAR(q.y1, font_.ascent(), 1.0f) << "'A' sits on the baseline";
  EXPECT_FLOAT_EQ(q.u0, a.u0);
  EXPECT_FLOAT_EQ(q.v1, a.v1);
  EXPECT_GT(l.quads[1].x0, q.x1);
  EXPECT_FLOAT_EQ(l.width, width("A B"));

  TextLayout two = layoutText(font_, "A\nA", kSize, 0, TextAlign::Left, 0);
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_NEAR(two.quads[1].y0 - two.quads[0].y0, font_.lineHeight(), 1.0f);
}

TEST_F(FontTest, AlignsLinesWithinTheBox) {
  const float box = 300;
  float w = width("Hi");
  auto firstX = [&](TextAlign a) { return layoutText(font_, "Hi", kSize, 0, a, box).quads.at(0).x0; };
  float left = firstX(TextAlign::Left);
  // Subtracting the left-aligned position cancels the glyph's own side bearing and leaves only the
  // shift made by the alignment.
  EXPECT_NEAR(firstX(TextAlign::Center) - left, (box - w) / 2, 1.0f);
  EXPECT_NEAR(firstX(TextAlign::Right) - left, box - w, 1.0f);
  // Lines of one text align independently.
  TextLayout l = layoutText(font_, "Hi\nHi Hi", kSize, 0, TextAlign::Right, box);
  // Quad 1 ends the first line and the last quad ends the second; both are an 'i', so their right
  // edges must meet although the lines differ in width.
  EXPECT_NEAR(l.quads[1].x1, l.quads.back().x1, 1.0f);
}

TEST_F(FontTest, Utf8TextUsesTheRightGlyphsAndSurvivesMalformedBytes) {
  // These two bytes are the UTF-8 form of U+00E9 and must give one glyph, not two.
  TextLayout e = layoutText(font_, "\xC3\xA9", kSize, 0, TextAlign::Left, 0);
  ASSERT_EQ(e.quads.size(), 1u);
  EXPECT_FLOAT_EQ(e.quads[0].u0, font_.glyph(U'\u00E9').u0);
  // In order: a lead byte alone, bytes that UTF-8 never uses, a cut three-byte sequence, an
  // overlong form followed by a surrogate, and stray continuation bytes.
  for (const char* bad : {"\xC3", "ok\xFF\xFE", "\xE2\x82", "\xC0\xAF\xED\xA0\x80", "\x80\x80\x80"}) {
    TextLayout l = layoutText(font_, bad, kSize, 50, TextAlign::Center, 100);
    EXPECT_FALSE(l.quads.empty()) << "malformed bytes draw as replacement glyphs";
    EXPECT_GT(l.width, 0.0f);
  }
}

TEST(FontMissing, NoFontGivesEmptyMetricsAndNoCrash) {
  LogCapture log;
  FontAtlas font;
  EXPECT_FALSE(font.loadFirst({"/nonexistent/font.ttf"}, 24));
  EXPECT_TRUE(log.contains("/nonexistent/font.ttf", LogLevel::Error));
  EXPECT_FALSE(font.loaded());
  EXPECT_EQ(font.lineHeight(), 0.0f);
  EXPECT_EQ(font.glyph(U'A').w, 0);
  // Starting at 1 shows that measureText writes zeros even without a font, rather than leaving the
  // values alone.
  float w = 1, h = 1;
  measureText(font, "hello", 24, 0, w, h);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
  EXPECT_TRUE(layoutText(font, "hello", 24, 0, TextAlign::Left, 100).quads.empty());
}

TEST(FontMissing, BadPathFallsBackToDejaVuWithAWarning) {
  LogCapture log;
  FontAtlas font;
  EXPECT_TRUE(font.load("/nonexistent/font.ttf", 20));
  EXPECT_EQ(font.path(), FontAtlas::kRegularFontPath);
  // A warning is enough here because the fallback loaded; the failed loadFirst above logs an error
  // instead.
  EXPECT_TRUE(log.contains("/nonexistent/font.ttf", LogLevel::Warning));
  FontAtlas bold;
  EXPECT_TRUE(bold.loadDefault(20, true));
  EXPECT_EQ(bold.path(), FontAtlas::kBoldFontPath);
}

}  // namespace
}  // namespace tr
