// The window backend of the engine (platform/window: above render and ui,
// which it draws): owns the game window and its GPU
// device. Each frame it reads the window's input into Input (beginFrame),
// then draws every enabled camera in order of depth (to the screen or into
// its off-screen target, followed by the camera object's onPostRender),
// the UI canvases over them, and the frame-time overlay (F3), and presents
// the frame. It is also the RenderBridge: target read-backs and
// screenshots go through it while it lives.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/gfx/window.h"
#include "platform/gfx/draw_lists.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_bridge.h"
#include "platform/window/frame_pacer.h"

namespace tr {

class GfxDevice;
class GpuResources;

struct RenderWindowOptions {
  std::string title = "Tarmac Run";
  int width = 1280, height = 720;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  GlFlavor flavor = GlFlavor::Desktop;  // Es: the phone's OpenGL ES 3.0 context
  // Keep a copy of every frame read back before it is presented, so
  // screenshot() and lastFrame() show exactly what went on screen (costs a
  // read-back a frame; for --screenshot runs and tests).
  bool keepFrames = false;
  // Present at most at the display's rate (60 Hz when it is unknown),
  // sleeping out the rest of each frame's slot: what the game asks for, so
  // an idle screen without vsync does not spin. Off for benchmarks and
  // tests that want every frame as fast as it renders.
  bool capFrameRate = false;
  // Where linked shader programs are kept between runs (a folder in the
  // data directory); empty keeps none.
  std::string programCacheDir;
};

class RenderSystem : public EngineSystem, public RenderBridge {
 public:
  // Opens the window and the device. nullptr with *why when either fails.
  static std::unique_ptr<RenderSystem> open(const RenderWindowOptions& options, std::string* why);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  const char* name() const override { return "render"; }
  void beginFrame() override;
  void render() override;

  // RenderBridge.
  bool readTarget(const RenderTarget& target, Texture& into, int x, int y, int w, int h) override;
  bool screenshot(const std::string& path) override;

  // The last frame shown, rows top-down (keepFrames, or after screenshot()).
  // Empty before the first frame.
  const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
  glm::ivec2 lastFrameSize() const { return lastFrameSize_; }
  // Draw counts of the last frame (all cameras and the UI).
  const FrameStats& lastStats() const { return lastStats_; }

  bool overlayVisible() const { return overlay_; }
  void setOverlayVisible(bool on) { overlay_ = on; }

  Window& window() { return *window_; }
  GfxDevice& device() { return *device_; }
  GpuResources& resources() { return *gpu_; }

 private:
  RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<GfxDevice> device, const RenderWindowOptions& o);
  // Draws cameras, UI and overlay to the back buffer. postRender: also run
  // the cameras' after-render moments (off for re-renders).
  void drawFrame(bool postRender);
  void drawOverlay(UiDraw& ui);
  bool readScreen();

  std::unique_ptr<Window> window_;
  std::unique_ptr<GfxDevice> device_;
  std::unique_ptr<GpuResources> gpu_;
  SdlInput input_;
  bool keepFrames_ = false;
  std::optional<FramePacer> pacer_;  // with capFrameRate
  bool overlay_ = false;
  glm::vec2 savedScreen_{0};
  SceneDraw scene_;
  UiDraw ui_;
  FrameStats lastStats_;
  std::vector<uint8_t> lastFrame_;
  glm::ivec2 lastFrameSize_{0};
  bool lastFrameFresh_ = false;  // lastFrame_ is what the screen shows now

  using Clock = std::chrono::steady_clock;
  Clock::time_point lastRender_{};
  double frameMs_ = 0;  // smoothed real time between frames
};

}  // namespace tr
