#include "platform/gfx/texture_store.h"

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tr {
namespace {

constexpr const char* kLog = "GfxDevice@textures";

GLenum externalFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_RED : GL_RGBA; }
GLint internalFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_R8 : GL_RGBA8; }
size_t bytesPerPixel(TextureFormat f) { return f == TextureFormat::R8 ? 1 : 4; }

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
  if (!pixels) {
    zeros.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel(params.format), 0);
    pixels = zeros.data();
  }
  GpuTexture texture;
  texture.width = width;
  texture.height = height;
  texture.params = params;
  texture.params.mipmaps = params.mipmaps && params.linearFilter;
  texture.owner = owner;
  gl_.GenTextures(1, &texture.id);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, internalFormat(params.format), width, height, 0, externalFormat(params.format),
                 GL_UNSIGNED_BYTE, pixels);
  const GLint filter = params.linearFilter ? GL_LINEAR : GL_NEAREST;
  const GLint minFilter = texture.params.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter;
  const GLint wrap = params.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture.params.mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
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
  if (t.params.mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void TextureStore::destroy(TextureHandle handle, bool byOwner) {
  auto it = textures_.find(handle);
  if (it == textures_.end()) return;
  if (it->second.owner && !byOwner) {
    Log::warning(kLog, "texture " + std::to_string(handle) + " belongs to render target " +
                           std::to_string(it->second.owner) + "; destroy the target instead");
    return;
  }
  gl_.DeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

const GpuTexture* TextureStore::find(TextureHandle handle) const {
  auto it = textures_.find(handle);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace tr
