/*
 * Holds pixels as 8-bit RGBA and finds textures by name in a cache kept per engine. A named file
 * is usually just measured when loaded: its encoded bytes are kept until decode() turns them into
 * pixels. Reading a pixel or encoding to PNG triggers that decode. Replacing the whole picture
 * moves the version number on through changed().
 */
#include "platform/core/engine_local.h"
#include "platform/render/texture.h"

#include <map>

#include "platform/core/bounded_read.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/image/image_codec.h"

namespace tr {

// Every byte is 255, so a new texture is opaque white; the "white" texture relies on this.
Texture::Texture(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 255) {}

bool Texture::loadImage(std::span<const uint8_t> bytes, std::string* error) {
  // Decodes into a local image, so a failure leaves the current pixels and size alone.
  Image img;
  if (!decodeImage(bytes, img, error)) return false;
  width = img.width;
  height = img.height;
  rgba = std::move(img.rgba);
  changed();
  return true;
}

bool Texture::decode() {
  if (encoded_.empty()) return true;
  std::vector<uint8_t> bytes = std::move(encoded_);
  // A moved-from vector is not guaranteed to be empty; clearing it makes decodePending() false, so
  // the file is decoded at most once, even when it is broken.
  encoded_.clear();
  Image img;
  if (!decodeImage(bytes, img, nullptr, origin_)) return false;  // logged with the path
  width = img.width;
  height = img.height;
  rgba = std::move(img.rgba);
  changed();
  return true;
}

bool Texture::encodePng(std::vector<uint8_t>& out, std::string* error) const {
  // Reading pixels of a texture still encoded decodes it first (the bytes
  // and pixels are the same picture, so this does not change what it is).
  if (decodePending()) const_cast<Texture*>(this)->decode();
  Image img;
  img.width = width;
  img.height = height;
  img.rgba = rgba;
  return tr::encodePng(img, out, error);
}

Color Texture::pixel(int x, int y) const {
  if (decodePending()) const_cast<Texture*>(this)->decode();  // see encodePng
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0);
  // Four bytes a pixel, row after row: in a texture 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
  // 4 = 92. The casts do the sum in size_t, where int could overflow.
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the result within 0
  // to 255.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(glm::clamp(c[i], 0.f, 1.f) * 255.f + 0.5f);
}

void Texture::fill(Color c) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) setPixel(x, y, c);
  changed();
}

namespace {
struct NamedTextures {
  std::map<std::string, std::shared_ptr<Texture>> byName;
};
}  // namespace

size_t Texture::dropUnused() {
  auto& cache = engineLocal<NamedTextures>().byName;
  size_t dropped = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 means that the cache is the sole owner. erase() returns the next entry, so this
    // branch must not advance the iterator itself.
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

std::shared_ptr<Texture> Texture::named(const std::string& name, std::string* error) {
  auto& cache = engineLocal<NamedTextures>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->name = name;
  if (name == "white") {
    *t = Texture(4, 4);
    // The assignment above replaced the whole object, its name included.
    t->name = name;
  } else {
    // The name goes straight into a path, so ".." and a leading slash are refused; a subfolder
    // such as "a/b" passes.
    if (name.find("..") != std::string::npos || name.find('/') == 0) {
      if (error) *error = "texture name '" + name + "' is not a plain name";
      return nullptr;
    }
    std::shared_ptr<const AssetSource> own;
    const AssetSource& assets = Engine::current() ? Engine::current()->assets() : *(own = AssetSource::folder("assets"));
    std::string rel = "textures/" + name + ".png", path = assets.nameOf(rel);
    std::string data, why;
    ReadStatus read = assets.read(rel, kMaxAssetBytes, data, &why);
    if (read != ReadStatus::Ok) {
      if (error) *error = read == ReadStatus::Missing ? "no texture '" + name + "' (" + path + ")" : why;
      return nullptr;
    }
    std::vector<uint8_t> bytes(data.begin(), data.end());
    uint32_t w = 0, h = 0;
    // Decoding is put off when the header gives a usable size. Otherwise the full decode runs now,
    // so that a failure is reported here with its reason.
    if (peekImageSize(bytes, w, h) && w > 0 && h > 0 && imageSizeAllowed(w, h, nullptr)) {
      // Decoded when first used (most pictures of a headless run never are).
      t->width = int(w);
      t->height = int(h);
      t->encoded_ = std::move(bytes);
      t->origin_ = path;
    } else if (!t->loadImage(bytes, &why)) {
      if (error) *error = "texture '" + path + "': " + why;
      return nullptr;
    }
  }
  // Reached on success alone, so a name that failed is tried afresh next time.
  cache[name] = t;
  return t;
}

bool FieldTraits<std::shared_ptr<Texture>>::load(const nlohmann::json& j, std::shared_ptr<Texture>& v,
                                                  LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return ctx.fail("a texture is a name");
  std::string err;
  v = Texture::named(j.get<std::string>(), &err);
  return v ? true : ctx.fail(err);
}

}  // namespace tr
