// Glyph atlas for one font face at one pixel size: rasterises glyphs with
// FreeType into a single-channel coverage bitmap (R8), packing them on demand.
// ASCII and Latin-1 are rasterised at load; other characters on first use,
// and characters the face lacks show as '?'. Without a usable font file the
// atlas stays empty (zero metrics, empty glyphs) and text simply draws nothing.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font/shelf_packer.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace tr {

class FontAtlas {
 public:
  static constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Texture coordinates are normalised with v = 0 at the first pixel row.
  // Bearings and advance are in atlas pixels; bearingY is the distance from
  // the baseline up to the top of the bitmap.
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0;
    float bearingX = 0, bearingY = 0, advance = 0;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Tries path, then the DejaVu regular and bold faces. Logs a warning when it
  // falls back and an error when nothing loads; returns false in that case.
  bool load(const std::string& path, int pixelSize);
  // DejaVu Sans (or Bold), falling back to the other face.
  bool loadDefault(int pixelSize, bool bold = false);
  // Loads the first candidate that FreeType opens; the building block above.
  bool loadFirst(const std::vector<std::string>& candidates, int pixelSize);

  bool loaded() const { return face_ != nullptr; }
  const std::string& path() const { return path_; }
  int pixelSize() const { return pixelSize_; }

  // The reference stays valid for the atlas's life, but its UVs change when
  // the atlas grows (version() bumps): re-read glyphs after a version change.
  const Glyph& glyph(char32_t c);

  int atlasWidth() const { return packer_.width(); }
  int atlasHeight() const { return packer_.height(); }
  const std::vector<uint8_t>& atlasPixels() const { return pixels_; }
  // Bumps whenever pixels or atlas size change, so a renderer knows to re-upload.
  uint64_t version() const { return version_; }

  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }

 private:
  struct Entry {
    Glyph glyph;
    int x = 0, y = 0;  // pixel position in the atlas
  };

  void release();
  bool openFace(const std::string& path, int pixelSize);
  const Entry* rasterise(char32_t c);
  bool place(int w, int h, int& x, int& y);
  void growAtlas();
  void updateUv(Entry& e) const;
  void refreshUvs();

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::string faceBytes_;  // the font file; FreeType reads the face from it while face_ lives
  std::string path_;
  int pixelSize_ = 0;
  float lineHeight_ = 0, ascent_ = 0;
  ShelfPacker packer_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<char32_t, Entry> glyphs_;  // nodes are stable across rehash
  Glyph empty_;
  uint64_t version_ = 0;
  bool fullReported_ = false;
};

}  // namespace tr
