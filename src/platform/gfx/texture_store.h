// GPU textures: RGBA8 images, one-channel coverage maps (font atlases) and
// the colour buffers of render targets. Rows are uploaded top-down, so v = 0
// is the first row given.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/gfx/gfx_handles.h"
#include "platform/gfx/gl_api.h"

namespace tr {

enum class TextureFormat { Rgba8, R8 };

struct TextureParams {
  TextureFormat format = TextureFormat::Rgba8;
  bool linearFilter = true;
  bool repeat = false;   // wrap uvs outside 0..1 (tiled ground) instead of clamping
  bool mipmaps = false;  // only with linearFilter; rebuilt after each update
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  TextureParams params;
  TargetHandle owner = 0;  // set for a render target's colour buffer
};

class TextureStore {
 public:
  explicit TextureStore(const GlApi& gl);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // pixels may be null (contents start transparent black). Logs and returns
  // 0 for a size that is not positive or beyond the driver's limit.
  TextureHandle create(int width, int height, const uint8_t* pixels, const TextureParams& params,
                       TargetHandle owner = 0);
  // Replaces a sub-rectangle; x, y count from the first row/column uploaded.
  bool update(TextureHandle handle, int x, int y, int width, int height, const uint8_t* pixels);
  // Refuses (with a warning) textures owned by a render target unless
  // `byOwner` is set.
  void destroy(TextureHandle handle, bool byOwner = false);
  const GpuTexture* find(TextureHandle handle) const;
  size_t size() const { return textures_.size(); }

 private:
  const GlApi& gl_;
  std::unordered_map<TextureHandle, GpuTexture> textures_;
  TextureHandle next_ = 1;
  GLint maxSize_ = 2048;
};

}  // namespace tr
