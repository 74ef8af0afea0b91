/*
 * Turns characters of one font face into packed coverage pixels and the metrics needed to draw
 * them. loadFirst opens a face, sizes the atlas and fills in the common characters; after that
 * glyph() serves from its cache or goes through rasterise and place, which grows the atlas when
 * the packer has no room. The packer holds the atlas size, so pixels, packer and texture
 * coordinates have to change together. version_ rises with each such change and is not reset by a
 * reload.
 */
#include "platform/font/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/bounded_read.h"
#include "platform/core/log.h"

namespace tr {
namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kMinAtlasSide = 128;
constexpr int kMaxPixelSize = 512;
constexpr int kGap = 1;  // empty pixels right and below each glyph, against filtering bleed

// Gives the smallest power of two not below v: 222 becomes 256, 256 stays, and 1 or less gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

std::string context(const std::string& path) { return "FontAtlas@" + path; }

}  // namespace

FontAtlas::FontAtlas() = default;

// The face belongs to the library, so it has to be released first.
FontAtlas::~FontAtlas() {
  release();
  if (library_) FT_Done_FreeType(library_);
}

// The face goes before faceBytes_, which FreeType still reads from while the face exists. Clearing
// glyphs_ also ends the references into it that glyph() returned.
void FontAtlas::release() {
  if (face_) FT_Done_Face(face_);
  face_ = nullptr;
  faceBytes_.clear();
  path_.clear();
  pixelSize_ = 0;
  lineHeight_ = ascent_ = 0;
  glyphs_.clear();
  pixels_.clear();
  packer_.reset(0, 0);
  fullReported_ = false;
  ++version_;
}

bool FontAtlas::load(const std::string& path, int pixelSize) {
  return loadFirst({path, kRegularFontPath, kBoldFontPath}, pixelSize);
}

bool FontAtlas::loadDefault(int pixelSize, bool bold) {
  if (bold) return loadFirst({kBoldFontPath, kRegularFontPath}, pixelSize);
  return loadFirst({kRegularFontPath, kBoldFontPath}, pixelSize);
}

// On failure face_ stays null, so loadFirst can go on to the next candidate. The library is
// created once and reused by later loads.
bool FontAtlas::openFace(const std::string& path, int pixelSize) {
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    Log::error("FontAtlas", "cannot initialise FreeType");
    return false;
  }
  // Read through the bounded reader rather than FT_New_Face, so a FIFO or
  // device at a font's path cannot stall or flood the start-up.
  // The bytes go straight into faceBytes_: FreeType keeps pointing at them.
  if (!readFileBounded(path, kMaxAssetBytes, faceBytes_)) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(faceBytes_.data()), FT_Long(faceBytes_.size()), 0,
                         &face) != 0) {
    faceBytes_.clear();
    return false;
  }
  // A width of 0 tells FreeType to use the same size as the height.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
    Log::warning(context(path), "font has no Unicode map or cannot be scaled to " + std::to_string(pixelSize) + "px");
    FT_Done_Face(face);
    faceBytes_.clear();
    return false;
  }
  face_ = face;
  return true;
}

bool FontAtlas::loadFirst(const std::vector<std::string>& candidates, int pixelSize) {
  // Released before the size check, so a refused size also leaves the atlas empty instead of
  // keeping the old font.
  release();
  if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
    Log::error("FontAtlas", "pixel size " + std::to_string(pixelSize) + " is out of range 1..512");
    return false;
  }
  std::string tried;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    if (openFace(candidate, pixelSize)) {
      if (!tried.empty()) Log::warning(context(candidate), "could not open " + tried + "; using this font instead");
      path_ = candidate;
      break;
    }
    tried += (tried.empty() ? "" : ", ") + candidate;
  }
  if (!face_) {
    Log::error("FontAtlas", "no usable font file among: " + tried + "; text will not be drawn");
    return false;
  }

  pixelSize_ = pixelSize;
  // FreeType gives these metrics in 1/64 pixel: a height of 1216 means 19 pixels.
  const FT_Size_Metrics& m = face_->size->metrics;
  ascent_ = float(m.ascender) / 64.0f;
  lineHeight_ = float(m.height) / 64.0f;

  // Sized so the pre-rasterised set usually fits without growing.
  double cellW = 0.7 * pixelSize + kGap + 1, cellH = 1.1 * pixelSize + kGap + 1;
  // At 16 pixels the cell is 13.2 by 19.6, the root of 190 such cells is about 221.7, and the side
  // becomes 256.
  int side = std::clamp(nextPow2(int(std::ceil(std::sqrt(190.0 * cellW * cellH)))), kMinAtlasSide, kMaxAtlasSide);
  packer_.reset(side, side);
  pixels_.assign(size_t(side) * size_t(side), 0);
  ++version_;

  glyph(U'?');  // the stand-in for missing characters goes first
  for (char32_t c = 0x20; c < 0x7F; ++c) glyph(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) glyph(c);
  return true;
}

// Without a face nothing is cached, so a later load starts from an empty map. A character that
// cannot be drawn is stored as a copy of the '?' entry, so FreeType is asked for it just once per
// load.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) {
  if (!face_) return empty_;
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second.glyph;
  if (const Entry* e = rasterise(c)) return e->glyph;
  // Missing from the face (or no room left): remember the stand-in for c.
  Entry standIn;
  // The test ends the recursion when '?' itself cannot be drawn; an empty glyph with no advance is
  // then stored for it.
  if (c != U'?') {
    glyph(U'?');
    auto q = glyphs_.find(U'?');
    if (q != glyphs_.end()) standIn = q->second;
  }
  return glyphs_.emplace(c, standIn).first->second.glyph;
}

const FontAtlas::Entry* FontAtlas::rasterise(char32_t c) {
  FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(c));
  // Index 0 is FreeType's answer for a character the face lacks.
  if (index == 0) return nullptr;
  if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return nullptr;

  Entry e;
  e.glyph.w = int(bm.width);
  e.glyph.h = int(bm.rows);
  e.glyph.bearingX = float(slot->bitmap_left);
  e.glyph.bearingY = float(slot->bitmap_top);
  e.glyph.advance = float(slot->advance.x) / 64.0f;
  // A character without pixels, such as a space, takes no atlas room but is still cached for its
  // advance.
  if (e.glyph.w > 0 && e.glyph.h > 0) {
    if (!place(e.glyph.w, e.glyph.h, e.x, e.y)) return nullptr;
    // Read after place(), which may have widened the atlas.
    int stride = atlasWidth();
    for (int y = 0; y < e.glyph.h; ++y) {
      // With a negative pitch the buffer starts at the bottom row: for 3 rows and pitch -8, the
      // top row is at offset 16.
      const unsigned char* src =
          bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (e.glyph.h - 1 - y) * -bm.pitch;
      uint8_t* dst = pixels_.data() + size_t(e.y + y) * size_t(stride) + size_t(e.x);
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // FreeType may use fewer than 256 grey levels; rescale to 0..255.
        int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        // With 5 grey levels the divisor is 4, so 2 becomes 127 and 4 becomes 255.
        for (int x = 0; x < e.glyph.w; ++x) dst[x] = uint8_t(std::min(255, src[x] * 255 / levels));
      } else {
        // Eight pixels share a byte, leftmost in the highest bit: pixel 10 is bit 0x20 of byte 1.
        for (int x = 0; x < e.glyph.w; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      }
    }
    // The entry is not in glyphs_ yet, so a growth inside place() did not update it.
    updateUv(e);
    ++version_;
  }
  return &glyphs_.emplace(c, e).first->second;
}

// The gap is reserved in the packer but not reported to the caller. The loop ends because each
// growth doubles one side until both reach the maximum.
bool FontAtlas::place(int w, int h, int& x, int& y) {
  for (;;) {
    if (auto spot = packer_.insert(w + kGap, h + kGap)) {
      x = spot->x;
      y = spot->y;
      return true;
    }
    if (atlasWidth() >= kMaxAtlasSide && atlasHeight() >= kMaxAtlasSide) {
      if (!fullReported_)
        Log::warning(context(path_), "glyph atlas is full at 4096x4096; further new characters show as '?'");
      fullReported_ = true;
      return false;
    }
    growAtlas();
  }
}

void FontAtlas::growAtlas() {
  int oldW = atlasWidth(), oldH = atlasHeight();
  int newW = oldW, newH = oldH;
  // The shorter side doubles, width first on a tie: 256x256 becomes 512x256, then 512x512.
  if ((oldW <= oldH && oldW < kMaxAtlasSide) || oldH >= kMaxAtlasSide)
    newW = oldW * 2;
  else
    newH = oldH * 2;
  std::vector<uint8_t> grown(size_t(newW) * size_t(newH), 0);
  for (int y = 0; y < oldH; ++y)
    std::memcpy(grown.data() + size_t(y) * size_t(newW), pixels_.data() + size_t(y) * size_t(oldW), size_t(oldW));
  pixels_ = std::move(grown);
  // The packer must have the new size before refreshUvs, which divides by it. Pixel positions do
  // not move, so packed spots stay valid.
  packer_.grow(newW, newH);
  refreshUvs();
  ++version_;
}

// A glyph at x 64 has u0 0.25 in an atlas 256 wide and 0.125 once it is 512 wide.
void FontAtlas::updateUv(Entry& e) const {
  if (e.glyph.w == 0 || e.glyph.h == 0) return;
  float W = float(atlasWidth()), H = float(atlasHeight());
  e.glyph.u0 = float(e.x) / W;
  e.glyph.v0 = float(e.y) / H;
  e.glyph.u1 = float(e.x + e.glyph.w) / W;
  e.glyph.v1 = float(e.y + e.glyph.h) / H;
}

void FontAtlas::refreshUvs() {
  // Stored '?' copies carry their own pixel position, so they are corrected here too.
  for (auto& [c, e] : glyphs_) updateUv(e);
}

}  // namespace tr
