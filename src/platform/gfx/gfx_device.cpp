/*
 * Fronts all GL work: it owns the mesh, texture and target stores and the scene and UI passes, and
 * hands out plain handles in which 0 means none, or the screen for targets. init must succeed
 * first; until then creation returns 0 and drawing does nothing. A frame runs from beginFrame,
 * which sets the screen size and zeroes the counters, through clear, renderScene and renderUi,
 * which bind their target by way of bindTarget, to endFrame, which limits how far the CPU runs
 * ahead. Bad handles are logged once and the draw carries on without them.
 */
#include "platform/gfx/gfx_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/mesh_store.h"
#include "platform/gfx/program_cache.h"
#include "platform/gfx/scene_pass.h"
#include "platform/gfx/target_store.h"
#include "platform/gfx/texture_store.h"
#include "platform/gfx/ui_pass.h"

namespace tr {
namespace {
constexpr const char* kLog = "GfxDevice";
}

GfxDevice::GfxDevice() = default;

GfxDevice::~GfxDevice() {
  // The GL context must still be current here, since the fence and the stores' objects are
  // released through it.
  if (frameFence_) gl_.DeleteSync(frameFence_);
  // Passes and targets first: targets hand their textures back to the store.
  uiPass_.reset();
  scenePass_.reset();
  targets_.reset();
  textures_.reset();
  meshes_.reset();
}

bool GfxDevice::init(std::string* error, const std::string& programCacheDir) {
  // A second call after success changes nothing and reports success.
  if (ready_) return true;
  std::string why;
  if (!gl_.load(&why)) {
    Log::error(kLog, why);
    if (error) *error = why;
    return false;
  }
  meshes_ = std::make_unique<MeshStore>(gl_);
  textures_ = std::make_unique<TextureStore>(gl_);
  targets_ = std::make_unique<TargetStore>(gl_, *textures_);
  scenePass_ = std::make_unique<ScenePass>(gl_);
  uiPass_ = std::make_unique<UiPass>(gl_);
  programs_ = std::make_unique<ProgramCache>(gl_, programCacheDir);
  // Both passes must build. On failure they are dropped and ready_ stays false, so the other
  // methods keep refusing work.
  if (!scenePass_->init(&why, programs_.get()) || !uiPass_->init(&why, programs_.get())) {
    Log::error(kLog, "shader build failed: " + why);
    if (error) *error = "shader build failed: " + why;
    uiPass_.reset();
    scenePass_.reset();
    return false;
  }
  // One white texel stands in for "no texture": multiplying by it leaves a colour unchanged.
  // resolveTexture hands it out.
  const uint8_t white[4] = {255, 255, 255, 255};
  TextureParams params;
  params.linearFilter = false;
  params.repeat = true;
  white_ = textures_->create(1, 1, white, params);
  ready_ = true;
  Log::debug(kLog, "ready: " + describe());
  return true;
}

std::string GfxDevice::describe() const {
  // Covers a call made before init has loaded the GL functions.
  if (!gl_.GetString) return "no GL";
  auto text = [&](GLenum name) {
    const GLubyte* s = gl_.GetString(name);
    return std::string(s ? reinterpret_cast<const char*>(s) : "?");
  };
  return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

MeshHandle GfxDevice::createMesh(const MeshData& data) { return ready_ ? meshes_->create(data) : 0; }

bool GfxDevice::updateMesh(MeshHandle mesh, const MeshData& data) { return ready_ && meshes_->update(mesh, data); }

void GfxDevice::destroyMesh(MeshHandle mesh) {
  if (ready_) meshes_->destroy(mesh);
}

bool GfxDevice::meshBounds(MeshHandle mesh, glm::vec3* boundsMin, glm::vec3* boundsMax) const {
  // An unknown mesh and a device that isn't ready both return false and leave the outputs
  // untouched. Either output pointer may be null.
  const GpuMesh* m = ready_ ? meshes_->find(mesh) : nullptr;
  if (!m) return false;
  if (boundsMin) *boundsMin = m->boundsMin;
  if (boundsMax) *boundsMax = m->boundsMax;
  return true;
}

TextureHandle GfxDevice::createTexture(int width, int height, const uint8_t* rgba, bool linearFilter, bool repeat) {
  if (!ready_) return 0;
  TextureParams params;
  params.linearFilter = linearFilter;
  // Mipmaps go with smooth filtering; a texture asked for without it gets neither.
  params.mipmaps = linearFilter;
  params.repeat = repeat;
  return textures_->create(width, height, rgba, params);
}

TextureHandle GfxDevice::createAlphaTexture(int width, int height, const uint8_t* r8) {
  if (!ready_) return 0;
  TextureParams params;
  // One byte per pixel, for the coverage maps that UiQuad::alphaTexture draws.
  params.format = TextureFormat::R8;
  return textures_->create(width, height, r8, params);
}

bool GfxDevice::updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) {
  if (!ready_) return false;
  // Every untextured draw shares this texel, so changing it would tint them all. destroyTexture
  // ignores it for the same reason.
  if (texture == white_) {
    Log::warning(kLog, "the built-in white texture cannot be changed");
    return false;
  }
  return textures_->update(texture, x, y, width, height, pixels);
}

void GfxDevice::destroyTexture(TextureHandle texture) {
  if (ready_ && texture != white_) textures_->destroy(texture);
}

glm::ivec2 GfxDevice::textureSize(TextureHandle texture) const {
  const GpuTexture* t = ready_ ? textures_->find(texture) : nullptr;
  return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
}

TargetHandle GfxDevice::createTarget(int width, int height, bool depth24) {
  return ready_ ? targets_->create(width, height, depth24) : 0;
}

void GfxDevice::destroyTarget(TargetHandle target) {
  if (ready_) targets_->destroy(target);
}

TextureHandle GfxDevice::targetTexture(TargetHandle target) const {
  const GpuTarget* t = ready_ ? targets_->find(target) : nullptr;
  return t ? t->color : 0;
}

glm::ivec2 GfxDevice::targetSize(TargetHandle target) const {
  // Target 0 is the screen, whose size is whatever beginFrame was last given.
  if (target == 0) return screenSize_;
  const GpuTarget* t = ready_ ? targets_->find(target) : nullptr;
  return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
}

void GfxDevice::beginFrame(int screenWidth, int screenHeight) {
  // Negative sizes become 0, which bindTarget treats as no screen to draw on.
  screenSize_ = glm::ivec2(std::max(screenWidth, 0), std::max(screenHeight, 0));
  // Counters restart here and the render calls add to them, so several scenes in one frame sum up.
  stats_ = FrameStats{};
}

// Binds the framebuffer and reports its size. *size is written only on success, so callers must
// stop when this returns false.
bool GfxDevice::bindTarget(TargetHandle target, glm::ivec2* size) {
  if (!ready_) return false;
  if (target == 0) {
    if (screenSize_.x <= 0 || screenSize_.y <= 0) {
      warnOnce(Warn::Screen, 0, "drawing to the screen before beginFrame gave its size");
      return false;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    *size = screenSize_;
    return true;
  }
  const GpuTarget* t = targets_->find(target);
  if (!t) {
    warnOnce(Warn::Target, target, "unknown render target " + std::to_string(target) + "; nothing drawn");
    return false;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
  *size = glm::ivec2(t->width, t->height);
  return true;
}

void GfxDevice::clear(TargetHandle target, glm::vec4 color) {
  glm::ivec2 size;
  if (!bindTarget(target, &size)) return;
  // glClear obeys the scissor and the write masks, so state left by an earlier pass could leave
  // part of the target uncleared.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.DepthMask(GL_TRUE);
  gl_.ClearColor(color.r, color.g, color.b, color.a);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GfxDevice::renderScene(const SceneDraw& scene, TargetHandle target, glm::ivec4 viewport) {
  glm::ivec2 size;
  if (!bindTarget(target, &size)) return;
  // A viewport without area means the whole target.
  if (viewport.z <= 0 || viewport.w <= 0) viewport = glm::ivec4(0, 0, size.x, size.y);
  // Top-left origin to GL's bottom-left.
  const glm::ivec4 gl(viewport.x, size.y - viewport.y - viewport.w, viewport.z, viewport.w);
  // In a 600 px high target, a view at y 0 with height 200 gets GL y 400, the top third.
  gl_.Viewport(gl.x, gl.y, gl.z, gl.w);
  // The scissor keeps the clear (and everything after) inside the viewport,
  // so split screens and picture-in-picture views leave the rest alone.
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Scissor(gl.x, gl.y, gl.z, gl.w);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Depth writes must be on for the clear below to reset the depth buffer.
  gl_.DepthMask(GL_TRUE);
  gl_.ClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, scene.clearColor.a);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  stats_.itemsSubmitted += static_cast<uint32_t>(scene.items.size());
  // A null sphere tells the batcher that the mesh is unknown and the item must be skipped. The
  // second callback lets meshes of one shape share a batch.
  batcher_.build(
      scene,
      [this](MeshHandle mesh) -> const BoundingSphere* {
        const GpuMesh* m = meshes_->find(mesh);
        return m ? &m->sphere : nullptr;
      },
      [this](MeshHandle mesh, glm::mat4* fit) { return meshes_->shapes().drawnAs(mesh, fit); });
  stats_.itemsCulled += batcher_.culled();
  stats_.itemsSkipped += batcher_.skipped();
  // The batcher only counts skipped items, so the list is walked again to name the bad handles,
  // and only when there are some.
  if (batcher_.skipped() > 0) {
    for (const DrawItem& item : scene.items) {
      if (!meshes_->find(item.mesh)) {
        warnOnce(Warn::Mesh, item.mesh, "draw item with unknown mesh " + std::to_string(item.mesh) + " skipped");
      }
    }
  }
  scenePass_->render(scene, batcher_, *meshes_, [this](TextureHandle t) { return resolveTexture(t); }, stats_);
  // Turned off again so the viewport's rectangle doesn't clip later drawing.
  gl_.Disable(GL_SCISSOR_TEST);
}

void GfxDevice::renderUi(const UiDraw& ui, TargetHandle target, int width, int height) {
  glm::ivec2 size;
  if (!bindTarget(target, &size)) return;
  // Without a layout size, quads are taken to be in the target's own pixels.
  if (width <= 0 || height <= 0) {
    width = size.x;
    height = size.y;
  }
  gl_.Viewport(0, 0, size.x, size.y);
  // Quads are laid out in width x height; the viewport stretches that over
  // the target, and clip rects are scaled the same way.
  if (width == size.x && height == size.y) {
    uiPass_->render(ui, width, height, [this](TextureHandle t) { return resolveTexture(t); }, stats_);
    return;
  }
  // Scales a copy, since the caller's list is const. A layout of 800x600 on a 1600x1200 target
  // gives k = (2, 2), so a corner at (100, 50) moves to (200, 100).
  UiDraw scaled = ui;
  const glm::vec2 k(float(size.x) / float(width), float(size.y) / float(height));
  for (UiQuad& q : scaled.quads) {
    for (glm::vec2& c : q.corners) c *= k;
    // k is repeated because clip holds x0, y0, x1, y1. An all-zero clip means no clipping and is
    // left alone.
    if (q.clip != glm::vec4(0.0f)) q.clip *= glm::vec4(k, k);
  }
  uiPass_->render(scaled, size.x, size.y, [this](TextureHandle t) { return resolveTexture(t); }, stats_);
}

bool GfxDevice::readPixels(TargetHandle target, int x, int y, int width, int height,
                           std::vector<uint8_t>& rgbaTopDown) {
  // Cleared first, so a failed read leaves an empty vector and not old pixels.
  rgbaTopDown.clear();
  glm::ivec2 size;
  if (!bindTarget(target, &size)) return false;
  // The rectangle must lie wholly inside the target; it is rejected, not cropped.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > size.x || y + height > size.y) {
    Log::error(kLog, "readPixels rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(width) + "x" + std::to_string(height) + " is outside the " +
                         std::to_string(size.x) + "x" + std::to_string(size.y) + " target");
    return false;
  }
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> bottomUp(row * size_t(height));
  // No padding between rows, to match the buffer size computed above.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // y counts from the top but GL reads from the bottom: in a 100 px high target, 20 rows from y 10
  // start at GL row 70.
  gl_.ReadPixels(x, size.y - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgbaTopDown.resize(bottomUp.size());
  for (int r = 0; r < height; ++r) {
    // Reverses the row order: with height 3, output row 0 comes from GL row 2.
    std::memcpy(&rgbaTopDown[size_t(r) * row], &bottomUp[size_t(height - 1 - r) * row], row);
  }
  return true;
}

void GfxDevice::finish() {
  if (ready_) gl_.Finish();
}

void GfxDevice::endFrame() {
  if (!ready_) return;
  // Waits on the fence of the frame before, not the one just made, so the CPU can work on one
  // frame while the GPU finishes the last. The first call has nothing to wait for.
  GLsync previous = frameFence_;
  frameFence_ = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!previous) return;
  // Bounded, so a lost or hung context cannot freeze the loop: after a
  // second the frame goes on queued.
  constexpr GLuint64 kMaxWaitNs = 1'000'000'000;
  // The flush bit makes sure the commands are submitted, as an unflushed fence might never signal.
  gl_.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNs);
  gl_.DeleteSync(previous);
}

std::string GfxDevice::takeGlErrors() {
  std::string out;
  if (!gl_.GetError) return out;
  // Bounded: a lost context can report errors forever.
  for (int i = 0; i < 32; ++i) {
    // Each call returns one recorded error and clears it, so several may be waiting.
    const GLenum e = gl_.GetError();
    if (e == GL_NO_ERROR) break;
    const char* name = "unknown";
    switch (e) {
      case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
      case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
      case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
      case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
    }
    out += out.empty() ? name : std::string(", ") + name;
  }
  return out;
}

// Maps a handle to a GL name the passes can bind, falling back to white. It needs white_ from
// init; renderScene and renderUi get here only after bindTarget has checked ready_.
GLuint GfxDevice::resolveTexture(TextureHandle texture) {
  const GpuTexture* white = textures_->find(white_);
  if (texture == 0) return white->id;
  const GpuTexture* t = textures_->find(texture);
  if (!t) {
    warnOnce(Warn::Texture, texture, "unknown texture " + std::to_string(texture) + "; drawn untextured");
    return white->id;
  }
  return t->id;
}

void GfxDevice::warnOnce(Warn kind, uint32_t handle, const std::string& message) {
  // A bad handle in a per-frame list logs once, not every frame.
  const uint64_t key = (uint64_t(kind) << 32) | handle;
  // insert reports true only for a new key. The kind in the upper half keeps mesh 7 and texture 7
  // apart, so each gets its own warning.
  if (warned_.insert(key).second) Log::warning(kLog, message);
}

}  // namespace tr
