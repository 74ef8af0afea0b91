// Off-screen render targets: a framebuffer with an RGBA8 colour texture
// (registered in the TextureStore, so it can be drawn like any texture) and
// an optional 24-bit depth buffer.
#pragma once
#include <unordered_map>

#include "platform/gfx/gfx_handles.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/texture_store.h"

namespace tr {

struct GpuTarget {
  GLuint framebuffer = 0;
  GLuint depth = 0;  // renderbuffer, 0 without depth
  TextureHandle color = 0;
  int width = 0, height = 0;
};

class TargetStore {
 public:
  TargetStore(const GlApi& gl, TextureStore& textures) : gl_(gl), textures_(textures) {}
  ~TargetStore();
  TargetStore(const TargetStore&) = delete;
  TargetStore& operator=(const TargetStore&) = delete;

  // Logs and returns 0 for a bad size or an incomplete framebuffer.
  TargetHandle create(int width, int height, bool depth24);
  // Also destroys its colour texture; that texture handle then reads empty.
  void destroy(TargetHandle handle);
  const GpuTarget* find(TargetHandle handle) const;

 private:
  void release(GpuTarget& target);

  const GlApi& gl_;
  TextureStore& textures_;
  std::unordered_map<TargetHandle, GpuTarget> targets_;
  TargetHandle next_ = 1;
};

}  // namespace tr
