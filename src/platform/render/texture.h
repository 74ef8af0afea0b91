// A texture: RGBA pixels in memory (rows top to bottom) and its upload to
// the renderer. Made from PNG or JPEG bytes, encoded to PNG, or filled by
// code (render-target read-backs, captures).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace tr {

class Texture {
 public:
  Texture() = default;
  Texture(int w, int h);
  std::string name;
  int width = 0, height = 0;
  // The pixels. A texture read from a file by name keeps its file's bytes
  // and decodes them when first used (decode(), which the renderer calls
  // before it uploads, and pixel()/encodePng()), so a picture that is never
  // drawn costs its file size, not its pixels; width and height are known
  // from the start.
  std::vector<uint8_t> rgba;
  // Decodes pending file bytes; false (logged once, naming the file) when
  // they are broken, and the texture stays without pixels.
  bool decode();
  bool decodePending() const { return !encoded_.empty(); }

  // Decodes PNG or JPEG; false (with the reason) for anything else, and the
  // texture is left as it was.
  bool loadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
  bool encodePng(std::vector<uint8_t>& out, std::string* error = nullptr) const;
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  void fill(Color c);
  void changed() { ++version; }

  // A texture by name: "white", or assets/textures/<name>.png (loaded once).
  static std::shared_ptr<Texture> named(const std::string& name, std::string* error = nullptr);
  // Low memory: forgets the named textures nothing else holds (they are
  // decoded again when next named); returns how many.
  static size_t dropUnused();

  uint64_t version = 1;
  uint32_t gpuHandle = 0;
  uint64_t gpuVersion = 0;

 private:
  std::vector<uint8_t> encoded_;  // a named texture's file, until decoded
  std::string origin_;            // its path, for the message when it is broken
};

template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static bool load(const nlohmann::json& j, std::shared_ptr<Texture>& v, LoadContext& ctx);
  static void copy(std::shared_ptr<Texture>& d, const std::shared_ptr<Texture>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::shared_ptr<Texture>& v) { return v ? nlohmann::json(v->name) : nullptr; }
};

}  // namespace tr
