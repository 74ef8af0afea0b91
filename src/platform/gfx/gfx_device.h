// The rendering backend the engine talks to: owns every GPU resource behind
// handles and draws the per-frame lists it is given (draw_lists.h). It knows
// nothing about scene objects. Uses only what OpenGL 3.3 core and GLES 3.0
// share.
//
// Lifetime: call init() with the window's context current and keep that
// context current for every call, including destruction; destroy the device
// before its Window. GL state is not preserved across calls.
//
// Pixel coordinates everywhere (viewports, UI quads, readPixels) have the
// origin at the top-left of the target, y down.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/draw_batcher.h"
#include "platform/gfx/draw_lists.h"
#include "platform/gfx/gfx_handles.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/mesh_data.h"

namespace tr {

class MeshStore;
class TextureStore;
class TargetStore;
class ScenePass;
class UiPass;
class ProgramCache;

class GfxDevice {
 public:
  GfxDevice();
  ~GfxDevice();
  GfxDevice(const GfxDevice&) = delete;
  GfxDevice& operator=(const GfxDevice&) = delete;

  // Loads GL functions and builds shaders. On failure *error says why and
  // every other call is a no-op returning 0/false.
  // programCacheDir: where linked programs are kept between runs (see
  // program_cache.h); empty keeps none.
  bool init(std::string* error, const std::string& programCacheDir = {});
  bool ready() const { return ready_; }
  // "GL version | renderer", for the diagnostic log.
  std::string describe() const;

  // Meshes. create logs and returns 0 for data that cannot be drawn
  // (see meshDataProblem); update keeps the old contents in that case.
  MeshHandle createMesh(const MeshData& data);
  bool updateMesh(MeshHandle mesh, const MeshData& data);
  void destroyMesh(MeshHandle mesh);
  // False for an unknown handle.
  bool meshBounds(MeshHandle mesh, glm::vec3* boundsMin, glm::vec3* boundsMax) const;

  // RGBA8 textures, rows top-down (v = 0 is the first row). linearFilter
  // also builds mipmaps; repeat wraps uvs outside 0..1 (tiled surfaces)
  // instead of clamping. rgba may be null for a transparent start.
  TextureHandle createTexture(int width, int height, const uint8_t* rgba, bool linearFilter, bool repeat = false);
  // One byte per pixel coverage (font atlas); UI quads with alphaTexture
  // sample its red channel. Linear filtering, clamped.
  TextureHandle createAlphaTexture(int width, int height, const uint8_t* r8);
  // Replaces a sub-rectangle; pixels use the texture's own format.
  bool updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels);
  // Refuses a render target's colour texture (destroy the target instead).
  void destroyTexture(TextureHandle texture);
  glm::ivec2 textureSize(TextureHandle texture) const;  // (0,0) when unknown

  // Off-screen targets with an RGBA8 colour texture and optionally a 24-bit
  // depth buffer (needed for scenes). The colour texture's first row is the
  // image's bottom: to show it upright on a UI quad use uv0 = (0,1),
  // uv1 = (1,0). Its handle reads empty once the target is destroyed.
  TargetHandle createTarget(int width, int height, bool depth24);
  void destroyTarget(TargetHandle target);
  TextureHandle targetTexture(TargetHandle target) const;
  // Size of a target; 0 = the screen size given to beginFrame.
  glm::ivec2 targetSize(TargetHandle target) const;

  // Starts a frame: records the default framebuffer's drawable size and
  // resets stats().
  void beginFrame(int screenWidth, int screenHeight);
  // Fills a whole target (0 = screen) with a colour and clears its depth.
  void clear(TargetHandle target, glm::vec4 color);
  // Clears the viewport (x, y, w, h; zero size = whole target) to
  // scene.clearColor and draws the scene into it.
  void renderScene(const SceneDraw& scene, TargetHandle target, glm::ivec4 viewport);
  // Draws quads over the target, in a width x height pixel space (zero = the
  // target's size). Does not clear.
  void renderUi(const UiDraw& ui, TargetHandle target, int width, int height);
  // Reads a rectangle as RGBA8 rows top-down. False (and the vector
  // emptied) for an unknown target or a rectangle outside it. For the screen
  // read before Window::swap(): afterwards the back buffer is undefined.
  bool readPixels(TargetHandle target, int x, int y, int width, int height, std::vector<uint8_t>& rgbaTopDown);
  // Waits for the GPU to finish all submitted work (benchmarks, captures).
  void finish();
  // Call once after each present: waits until the frame before this one has
  // finished on the GPU and fences this one, so at most one frame is ever
  // queued, whatever the driver's swap does (without vsync, the off-screen
  // driver queues frames and their memory without bound).
  void endFrame();
  // Drains the GL error queue: empty when no call failed since the last
  // check, otherwise the error names. For tests and debug builds; each call
  // stalls the pipeline, so not every frame.
  std::string takeGlErrors();

  const FrameStats& stats() const { return stats_; }

 private:
  // Binds the target's framebuffer and returns its size; false when unknown.
  bool bindTarget(TargetHandle target, glm::ivec2* size);
  GLuint resolveTexture(TextureHandle texture);
  enum class Warn : uint8_t { Screen, Target, Mesh, Texture };
  void warnOnce(Warn kind, uint32_t handle, const std::string& message);

  GlApi gl_;
  bool ready_ = false;
  std::unique_ptr<MeshStore> meshes_;
  std::unique_ptr<TextureStore> textures_;
  std::unique_ptr<TargetStore> targets_;
  std::unique_ptr<ScenePass> scenePass_;
  std::unique_ptr<UiPass> uiPass_;
  std::unique_ptr<ProgramCache> programs_;
  DrawBatcher batcher_;
  TextureHandle white_ = 0;
  glm::ivec2 screenSize_{0, 0};
  FrameStats stats_;
  std::unordered_set<uint64_t> warned_;
  GLsync frameFence_ = nullptr;  // the last presented frame's
};

}  // namespace tr
