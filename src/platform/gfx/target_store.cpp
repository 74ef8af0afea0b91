/*
 * Creates framebuffers that draw into a texture of the shared TextureStore, and frees framebuffer,
 * depth buffer and texture together. The texture carries its target's handle as owner, so the
 * texture store gives it up only to release(), which passes byOwner. The destructor takes that
 * path too, so the TextureStore must outlive this object.
 */
#include "platform/gfx/target_store.h"

#include <string>

#include "platform/core/log.h"

namespace tr {
namespace {
constexpr const char* kLog = "GfxDevice@targets";
}

TargetStore::~TargetStore() {
  for (auto& [handle, target] : targets_) release(target);
}

TargetHandle TargetStore::create(int width, int height, bool depth24) {
  // Chosen up front because the texture needs it as owner. next_ moves on only after success, so a
  // failed attempt uses up no target handle.
  const TargetHandle handle = next_;
  TextureParams params;
  params.linearFilter = true;
  GpuTarget target;
  target.width = width;
  target.height = height;
  target.color = textures_.create(width, height, nullptr, params, handle);
  if (!target.color) {
    Log::error(kLog, "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " target");
    return 0;
  }
  gl_.GenFramebuffers(1, &target.framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_.find(target.color)->id,
                           0);
  if (depth24) {
    gl_.GenRenderbuffers(1, &target.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  // Checks the framebuffer bound at this moment, so it must come before the unbinding. Afterwards
  // framebuffer 0 is bound, not whatever the caller had.
  const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::error(kLog, "framebuffer for a " + std::to_string(width) + "x" + std::to_string(height) +
                         " target is incomplete (status " + std::to_string(status) + ")");
    // Copes with a half-built target: a depth name of 0 is skipped, and the colour texture is
    // removed from its store.
    release(target);
    return 0;
  }
  ++next_;
  targets_.emplace(handle, target);
  return handle;
}

void TargetStore::release(GpuTarget& target) {
  if (target.framebuffer) gl_.DeleteFramebuffers(1, &target.framebuffer);
  if (target.depth) gl_.DeleteRenderbuffers(1, &target.depth);
  textures_.destroy(target.color, true);
  target = GpuTarget{};
}

void TargetStore::destroy(TargetHandle handle) {
  auto it = targets_.find(handle);
  if (it == targets_.end()) return;
  release(it->second);
  targets_.erase(it);
}

const GpuTarget* TargetStore::find(TargetHandle handle) const {
  auto it = targets_.find(handle);
  return it == targets_.end() ? nullptr : &it->second;
}

}  // namespace tr
