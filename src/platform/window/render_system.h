// The window backend of the engine (platform/window: above render and ui,
// which it draws): owns the game window and its GPU
// device. Each frame it reads the window's input into Input (beginFrame),
// then draws every enabled camera in order of depth (to the screen or into
// its off-screen target, followed by the camera object's onPostRender),
// the UI canvases over them, and the frame-time overlay (F3), and presents
// the frame; with skipUnchangedFrames a frame that would show what the
// screen already shows is neither drawn nor presented. It is also the
// RenderBridge: target read-backs and screenshots go through it while it
// lives.
#pragma once
#include <chrono>
#include <functional>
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

class Camera;
class World;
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
  // Draw and present a frame only when it would differ from the one on the
  // screen: its cameras' and canvases' draw lists, an upload, the window's
  // size, or the window's pixels lost (exposed). An idle menu then costs
  // the loop and no drawing; anything that moves, counts, blinks or reacts
  // to the pointer changes the lists and is drawn at once. The after-render
  // moments still run every frame. What the game asks for; benchmarks and
  // tests that measure drawing leave it off.
  bool skipUnchangedFrames = false;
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
  // Draw counts of the last frame drawn (all cameras and the UI).
  const FrameStats& lastStats() const { return lastStats_; }
  // Frames drawn and presented, and frames left out as unchanged.
  uint64_t framesDrawn() const { return framesDrawn_; }
  uint64_t framesSkipped() const { return framesSkipped_; }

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
  // Each enabled camera that draws this frame, by depth, with its target
  // (0 = the screen) and viewport in pixels.
  void forEachView(World& world, glm::ivec2 screen,
                   const std::function<void(Camera&, TargetHandle, glm::ivec4)>& each);
  void drawOverlay(UiDraw& ui);
  bool readScreen();
  // What the frame would show, collected into probe_; true when that is
  // what the screen shows already.
  bool showsTheShownFrame();

  // The draw lists of one frame, for telling an unchanged one.
  struct CameraView {
    Camera* camera = nullptr;  // this frame's only; for its after-render moment
    TargetHandle target = 0;
    glm::ivec4 viewport{0};
    SceneDraw scene;
  };
  struct FrameLists {
    glm::ivec2 screen{0};
    std::vector<CameraView> views;  // the first `count` are this frame's (the rest keep their buffers)
    size_t count = 0;
    UiDraw ui;
    uint64_t uploads = 0;
    bool overlay = false;  // the frame-time overlay over the UI
  };
  // Draws the lists collected by showsTheShownFrame, running the cameras'
  // after-render moments.
  void drawCollected(const FrameLists& lists);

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
  bool skipUnchanged_ = false;
  bool redrawNeeded_ = true;  // the screen's pixels are not known to be the shown lists'
  FrameLists probe_, shown_;
  uint64_t framesDrawn_ = 0, framesSkipped_ = 0;

  using Clock = std::chrono::steady_clock;
  Clock::time_point lastRender_{};
  double frameMs_ = 0;  // smoothed real time between frames
};

}  // namespace tr
