/*
 * Keeps GL textures in a map under handles that count up from 1, so 0 can mean failure or none.
 * create() and update() check sizes before any GL call, upload level 0 and, for mipmapped
 * textures, refresh the smaller levels too. Both leave their texture bound on the active unit and
 * the unpack alignment at 1. Textures with an owner are deleted only when the caller says it acts
 * for that owner, or when the store itself goes.
 */
#include "platform/gfx/texture_store.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tr {
namespace {

constexpr const char* kLog = "GfxDevice@textures";

GLenum externalFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_RED : GL_RGBA; }
GLint internalFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_R8 : GL_RGBA8; }
size_t bytesPerPixel(TextureFormat f) { return f == TextureFormat::R8 ? 1 : 4; }

// Uploads the smaller levels of a mipmapped texture whose level 0 holds
// `pixels`, each the 2x2 box average of the one above. Built here rather
// than by glGenerateMipmap: a software GL draws that with a blit shader it
// compiles first in every new context (a third of a window's start).
void uploadSmallerLevels(const GlApi& gl, int width, int height, const uint8_t* pixels, size_t channels) {
  // Works on a copy, since the two buffers trade places and the caller's pixels must stay as they
  // are. The texture must already be bound and the unpack alignment be 1, because rows here are
  // packed without padding.
  std::vector<uint8_t> above(pixels, pixels + size_t(width) * size_t(height) * channels), below;
  // Goes on down to 1x1, as a mipmap filter needs the full chain: 8x2 gives 4x1, 2x1 and 1x1. A
  // 1x1 picture uploads nothing here.
  for (GLint level = 1; width > 1 || height > 1; ++level) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    below.resize(size_t(w) * size_t(h) * channels);
    for (int y = 0; y < h; ++y) {
      // The clamp matters once a side is down to one pixel: with height 1 both y0 and y1 are 0, so
      // that row counts twice instead of being read past the end. With an odd side the last line
      // is left out: width 5 gives 2, built from columns 0 to 3.
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
        for (size_t c = 0; c < channels; ++c) {
          auto at = [&](int px, int py) { return unsigned(above[(size_t(py) * size_t(width) + size_t(px)) * channels + c]); };
          // Adding 2 rounds to the nearest value: 0, 0, 0 and 2 give 4 / 4 = 1, where plain
          // division would give 0.
          below[(size_t(y) * size_t(w) + size_t(x)) * channels + c] =
              uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    gl.TexImage2D(GL_TEXTURE_2D, level, channels == 1 ? GL_R8 : GL_RGBA8, w, h, 0, channels == 1 ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, below.data());
    // The level just sent becomes the source of the next, so width and height must follow it.
    above.swap(below);
    width = w;
    height = h;
  }
}

}  // namespace

TextureStore::TextureStore(const GlApi& gl) : gl_(gl) { gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_); }

TextureStore::~TextureStore() {
  for (auto& [handle, texture] : textures_) gl_.DeleteTextures(1, &texture.id);
}

TextureHandle TextureStore::create(int width, int height, const uint8_t* pixels, const TextureParams& params,
                                   TargetHandle owner) {
  if (width <= 0 || height <= 0 || width > maxSize_ || height > maxSize_) {
    Log::error(kLog, "cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                         " texture (limit " + std::to_string(maxSize_) + ")");
    return 0;
  }
  std::vector<uint8_t> zeros;
  // A null pointer given to TexImage2D would leave the contents undefined, and uploadSmallerLevels
  // reads the pixels as well.
  if (!pixels) {
    zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel(params.format), 0);
    pixels = zeros.data();
  }
  GpuTexture texture;
  texture.width = width;
  texture.height = height;
  texture.params = params;
  // Stores what was really built, not what was asked for: with nearest filtering the flag turns
  // false, and update() then leaves the levels alone.
  texture.params.mipmaps = params.mipmaps && params.linearFilter;
  texture.owner = owner;
  gl_.GenTextures(1, &texture.id);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  // GL's default alignment of 4 would read a 5 pixel wide R8 row as 8 bytes and skew the picture.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, internalFormat(params.format), width, height, 0, externalFormat(params.format),
                 GL_UNSIGNED_BYTE, pixels);
  const GLint filter = params.linearFilter ? GL_LINEAR : GL_NEAREST;
  // Has to be set even without mipmaps: GL's default minifying filter expects them, and the
  // texture would count as incomplete. Magnifying has no mipmap modes, so it takes the plain
  // filter.
  const GLint minFilter = texture.params.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter;
  const GLint wrap = params.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture.params.mipmaps) uploadSmallerLevels(gl_, width, height, pixels, bytesPerPixel(params.format));
  const TextureHandle handle = next_++;
  textures_.emplace(handle, texture);
  return handle;
}

bool TextureStore::update(TextureHandle handle, int x, int y, int width, int height, const uint8_t* pixels) {
  auto it = textures_.find(handle);
  if (it == textures_.end()) {
    Log::warning(kLog, "update of unknown texture " + std::to_string(handle) + " ignored");
    return false;
  }
  const GpuTexture& t = it->second;
  if (!pixels) {
    Log::error(kLog, "texture " + std::to_string(handle) + ": update without pixels ignored");
    return false;
  }
  // Touching the far edge is allowed: x 48 with width 16 fits a texture 64 wide.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > t.width || y + height > t.height) {
    Log::error(kLog, "texture " + std::to_string(handle) + ": update rectangle " + std::to_string(x) + "," +
                         std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height) +
                         " does not fit " + std::to_string(t.width) + "x" + std::to_string(t.height));
    return false;
  }
  gl_.BindTexture(GL_TEXTURE_2D, t.id);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, externalFormat(t.params.format), GL_UNSIGNED_BYTE,
                    pixels);
  // The box filter needs all of level 0 in memory and the store keeps no copy of the pixels, so
  // only a full update can use it.
  if (t.params.mipmaps) {
    // The whole picture at once (what the renderer sends) builds the levels
    // here; a part of it is left to the driver.
    if (x == 0 && y == 0 && width == t.width && height == t.height)
      uploadSmallerLevels(gl_, width, height, pixels, bytesPerPixel(t.params.format));
    else
      gl_.GenerateMipmap(GL_TEXTURE_2D);
  }
  return true;
}

void TextureStore::destroy(TextureHandle handle, bool byOwner) {
  auto it = textures_.find(handle);
  if (it == textures_.end()) return;
  // The target's framebuffer still draws into this texture, so it may only go together with the
  // target.
  if (it->second.owner && !byOwner) {
    Log::warning(kLog, "texture " + std::to_string(handle) + " belongs to render target " +
                           std::to_string(it->second.owner) + "; destroy the target instead");
    return;
  }
  gl_.DeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

// The pointer stays good while other textures are added, but not after this one is destroyed.
const GpuTexture* TextureStore::find(TextureHandle handle) const {
  auto it = textures_.find(handle);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace tr
