/*
 * Runs the window side of a frame: input and resizes in beginFrame, then cameras, UI and overlay
 * in render. Drawing has two paths. Without skipUnchanged_, drawFrame collects and draws each
 * camera in turn; with it, showsTheShownFrame collects everything into probe_, compares that with
 * shown_, and drawCollected draws probe_ only if something differs, after which the two are
 * swapped. Both paths get their cameras from forEachView, and GPU textures and targets come from
 * gpu_.
 */
#include "platform/window/render_system.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/window.h"
#include "platform/image/image_codec.h"
#include "platform/input/input.h"
#include "platform/mesh/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/scene_collector.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_screen.h"

namespace tr {
namespace {
constexpr const char* kLog = "RenderSystem";

// A camera's viewport rect (normalised, y up from the bottom) in pixels with
// the top-left origin the device uses.
glm::ivec4 viewportPixels(const Vec4& r, glm::ivec2 size) {
  // The edges are rounded, not the size, so viewports that share an edge leave no gap or overlap.
  // The rect (0, 0.5, 1, 0.5) on 1280 × 720 gives y0 = 0.5 and y1 = 1, so top 0 and bottom 360:
  // the upper half, {0, 0, 1280, 360}.
  const float x0 = glm::clamp(r.x, 0.0f, 1.0f), x1 = glm::clamp(r.x + r.z, 0.0f, 1.0f);
  const float y0 = glm::clamp(r.y, 0.0f, 1.0f), y1 = glm::clamp(r.y + r.w, 0.0f, 1.0f);
  const int px0 = int(std::lround(x0 * float(size.x))), px1 = int(std::lround(x1 * float(size.x)));
  const int top = int(std::lround((1.0f - y1) * float(size.y))), bottom = int(std::lround((1.0f - y0) * float(size.y)));
  return {px0, top, px1 - px0, bottom - top};
}

}  // namespace

// On failure nothing stays open, and *why is written only if the caller passed a string.
std::unique_ptr<RenderSystem> RenderSystem::open(const RenderWindowOptions& o, std::string* why) {
  std::string error;
  auto window = Window::create(o.title.c_str(), o.width, o.height, o.resizable, o.vsync, o.hidden, &error, o.flavor);
  if (!window) {
    if (why) *why = error;
    return nullptr;
  }
  auto device = std::make_unique<GfxDevice>();
  if (!device->init(&error, o.programCacheDir)) {
    if (why) *why = "cannot start the renderer: " + error;
    device.reset();  // before the context goes
    return nullptr;
  }
  Log::debug(kLog, std::string("asked for ") + flavorName(o.flavor) + ", got " + device->describe());
  return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(window), std::move(device), o));
}

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<GfxDevice> device,
                           const RenderWindowOptions& o)
    : window_(std::move(window)), device_(std::move(device)), keepFrames_(o.keepFrames),
      skipUnchanged_(o.skipUnchangedFrames) {
  // Without capFrameRate the optional stays empty and render() never sleeps. An unknown rate of 0
  // falls back to the pacer's default.
  if (o.capFrameRate) pacer_.emplace(window_->refreshRate());
  gpu_ = std::make_unique<GpuResources>(*device_);
  // Read before setSize overwrites it; the destructor puts this value back.
  savedScreen_ = UiScreen::size();
  UiScreen::setSize(Vec2(window_->width(), window_->height()));
  RenderBridge::setCurrent(this);
  Mesh::wantRenderData();  // this engine draws: its meshes keep normals and uvs
}

RenderSystem::~RenderSystem() {
  if (RenderBridge::current() == this) RenderBridge::setCurrent(nullptr);
  // Later engines (tests, a headless run) start from the defaults again.
  UiScreen::setSize(savedScreen_);
  Input::reset();
  // The order matters: GPU objects are released with their context current, gpu_ goes before the
  // device it was built on, and the window that owns the context goes last.
  window_->makeCurrent();
  gpu_.reset();
  device_.reset();
  window_.reset();
}

void RenderSystem::beginFrame() {
  // The frame's real length as the engine counts it (the app's measured
  // frame, or the fixed step of a stepped run).
  const float dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.0f;
  // The step is capped, so after a stall of half a second the input sees 0.1 s.
  const SdlInput::Result r = input_.pump(*window_, std::min(dt, 0.1f));
  if (r.quit)
    if (Engine* e = Engine::current()) e->requestQuit();
  if (r.resized) UiScreen::setSize(Vec2(window_->width(), window_->height()));
  // The draw lists cannot tell that the window lost its pixels, so this flag forces a draw even
  // when they compare equal.
  if (r.resized || r.exposed) redrawNeeded_ = true;
  if (Input::keyDown(Key::F3)) overlay_ = !overlay_;
}

void RenderSystem::render() {
  const Clock::time_point now = Clock::now();
  if (lastRender_ != Clock::time_point{}) {
    const double ms = std::chrono::duration<double, std::milli>(now - lastRender_).count();
    // A running average: the first interval is taken whole, later ones weigh a tenth. From 16 ms,
    // one frame of 26 ms gives 14.4 + 2.6 = 17 ms.
    frameMs_ = frameMs_ <= 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
  }
  lastRender_ = now;
  if (skipUnchanged_) {
    // Called even when a redraw is already due, because it also fills probe_, which drawCollected
    // needs below.
    const bool same = showsTheShownFrame();
    if (same && !redrawNeeded_) {
      // The screen keeps the frame it shows; targets keep what they drew.
      if (World* world = World::current())
        for (size_t i = 0; i < probe_.count; ++i) world->runPostRender(probe_.views[i].camera->gameObject());
      ++framesSkipped_;
      gpu_->sweep();
      if (pacer_) pacer_->wait();
      return;
    }
    redrawNeeded_ = false;
    drawCollected(probe_);
  } else {
    drawFrame(true);
  }
  // Has to come before the swap, since the presented buffer cannot be read back. Without
  // keepFrames_ this clears the flag, and screenshot() then draws again.
  lastFrameFresh_ = keepFrames_ && readScreen();
  window_->swap();
  device_->endFrame();
  gpu_->sweep();
  ++framesDrawn_;
  if (skipUnchanged_) {
    // Swapping makes the lists just drawn the reference for the next frame and hands the old
    // buffers back to probe_ for reuse.
    std::swap(shown_, probe_);
    // What drawing and the sweep uploaded or released is on the screen now.
    shown_.uploads = gpu_->changes();
  }
  if (pacer_) pacer_->wait();
}

// Collects first and compares afterwards: collecting fetches textures through gpu_, so an upload
// it causes shows up in changes() and counts as a difference.
bool RenderSystem::showsTheShownFrame() {
  FrameLists& p = probe_;
  p.screen = glm::ivec2(window_->width(), window_->height());
  p.count = 0;
  p.ui.quads.clear();
  const bool onScreen = p.screen.x > 0 && p.screen.y > 0;
  World* world = World::current();
  if (world) {
    forEachView(*world, p.screen, [&](Camera& cam, TargetHandle target, glm::ivec4 vp) {
      if (p.views.size() <= p.count) p.views.emplace_back();
      CameraView& v = p.views[p.count++];
      v.camera = &cam;
      v.target = target;
      v.viewport = vp;
      collectScene(*world, cam, float(vp.z) / float(vp.w), *gpu_, v.scene);
    });
    if (onScreen) {
      const UiTextureSource source{[this](const std::shared_ptr<Texture>& t) { return gpu_->texture(t); },
                                   [this](FontAtlas& a) { return gpu_->fontAtlas(a); }};
      buildUiDraw(*world, Vec2(p.screen), source, p.ui);
    }
  }
  // The overlay is a live readout: a frame with it is never the same.
  p.overlay = overlay_;
  if (overlay_) return false;
  const FrameLists& s = shown_;
  // The counts are compared before the loop, so s.views[i] below stays within the views that were
  // filled.
  if (s.overlay || p.screen != s.screen || p.count != s.count || gpu_->changes() != s.uploads || !(p.ui == s.ui)) return false;
  for (size_t i = 0; i < p.count; ++i) {
    const CameraView &a = p.views[i], &b = s.views[i];
    if (a.camera != b.camera || a.target != b.target || a.viewport != b.viewport || !(a.scene == b.scene)) return false;
  }
  return true;
}

// Each camera's after-render moment follows its own scene at once, before a later camera can draw
// over a shared target.
void RenderSystem::drawCollected(const FrameLists& lists) {
  device_->beginFrame(lists.screen.x, lists.screen.y);
  const bool onScreen = lists.screen.x > 0 && lists.screen.y > 0;
  if (onScreen) device_->clear(0, glm::vec4(0, 0, 0, 1));
  World* world = World::current();
  for (size_t i = 0; i < lists.count; ++i) {
    const CameraView& v = lists.views[i];
    device_->renderScene(v.scene, v.target, v.viewport);
    if (world) world->runPostRender(v.camera->gameObject());
  }
  if (onScreen && overlay_) {
    // The overlay is added to a copy, so the collected lists keep only the canvases' quads.
    ui_ = lists.ui;
    drawOverlay(ui_);  // counts this frame's scene draws, so drawn last
    device_->renderUi(ui_, 0, lists.screen.x, lists.screen.y);
  } else if (onScreen) {
    device_->renderUi(lists.ui, 0, lists.screen.x, lists.screen.y);
  }
  lastStats_ = device_->stats();
}

void RenderSystem::drawFrame(bool postRender) {
  const glm::ivec2 screen(window_->width(), window_->height());
  // A minimised window draws only its off-screen cameras.
  const bool onScreen = screen.x > 0 && screen.y > 0;
  device_->beginFrame(screen.x, screen.y);
  if (onScreen) device_->clear(0, glm::vec4(0, 0, 0, 1));
  World* world = World::current();
  if (world) {
    forEachView(*world, screen, [&](Camera& cam, TargetHandle target, glm::ivec4 vp) {
      // scene_ is one buffer reused by all cameras, so each scene must be drawn before the next is
      // collected.
      collectScene(*world, cam, float(vp.z) / float(vp.w), *gpu_, scene_);
      device_->renderScene(scene_, target, vp);
      if (postRender) world->runPostRender(cam.gameObject());
    });
  }
  ui_.quads.clear();
  // Stored here as well, so that a minimised window, which returns on the next line, still reports
  // its off-screen draws.
  lastStats_ = device_->stats();
  if (!onScreen) return;
  const UiTextureSource source{[this](const std::shared_ptr<Texture>& t) { return gpu_->texture(t); },
                               [this](FontAtlas& a) { return gpu_->fontAtlas(a); }};
  if (world) buildUiDraw(*world, Vec2(screen), source, ui_);
  if (overlay_) drawOverlay(ui_);
  device_->renderUi(ui_, 0, screen.x, screen.y);
  lastStats_ = device_->stats();
}

void RenderSystem::forEachView(World& world, glm::ivec2 screen,
                               const std::function<void(Camera&, TargetHandle, glm::ivec4)>& each) {
  // A minimised window has no drawable area; off-screen cameras still draw.
  const bool onScreen = screen.x > 0 && screen.y > 0;
  std::vector<Camera*> cameras;
  for (Camera* c : world.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Lower depth draws first, and cameras of equal depth keep the order they were found in.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* cam : cameras) {
    TargetHandle target = 0;
    glm::ivec2 size = screen;
    if (cam->targetTexture) {
      target = gpu_->target(cam->targetTexture);
      // Handle 0 means the screen, so a camera whose target could not be had is left out;
      // otherwise it would draw over the window.
      if (!target) continue;
      size = device_->targetSize(target);
    } else if (!onScreen) {
      continue;
    }
    const glm::ivec4 vp = viewportPixels(cam->viewportRect, size);
    // Empty viewports are dropped here, which lets the callbacks divide width by height for the
    // aspect ratio.
    if (vp.z > 0 && vp.w > 0) each(*cam, target, vp);
  }
}

void RenderSystem::drawOverlay(UiDraw& ui) {
  const UiTextureSource source{[this](const std::shared_ptr<Texture>& t) { return gpu_->texture(t); },
                               [this](FontAtlas& a) { return gpu_->fontAtlas(a); }};
  const FrameStats& s = device_->stats();
  char line[160];
  const double fps = frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0;
  std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  %u draws  %llu tris", frameMs_, fps, s.drawCalls,
                static_cast<unsigned long long>(s.triangles));
  // Grows with the window but never below 1: at a height of 1080 the scale is 1.5 and pad is 9.
  // The text then starts at (18, 18) and the panel runs from (9, 9) to 27 plus the text size, a
  // margin of 9 on every side.
  const float scale = std::max(1.0f, float(window_->height()) / 720.0f);
  const float pad = 6 * scale;
  // The panel first, sized after the text is laid out.
  const size_t panel = ui.quads.size();
  ui.quads.emplace_back();
  const Vec2 size = appendScreenText(ui, source, line, Vec2(pad * 2), 18 * scale, Color(1, 1, 0.6f, 1));
  // Looked up by index after the text is appended, because adding quads can move the vector's
  // storage. The panel keeps its earlier slot and so lies behind the glyphs.
  UiQuad& q = ui.quads[panel];
  const Vec2 a(pad), b = Vec2(pad * 3) + size;
  q.corners[0] = a;
  q.corners[1] = {b.x, a.y};
  q.corners[2] = b;
  q.corners[3] = {a.x, b.y};
  q.color = Color(0, 0, 0, 0.6f);
}

// The size is updated only after a successful read, so on failure lastFrameSize_ keeps its earlier
// value.
bool RenderSystem::readScreen() {
  const glm::ivec2 size(window_->width(), window_->height());
  if (size.x <= 0 || size.y <= 0 || !device_->readPixels(0, 0, 0, size.x, size.y, lastFrame_)) return false;
  lastFrameSize_ = size;
  return true;
}

bool RenderSystem::readTarget(const RenderTarget& t, Texture& into, int x, int y, int w, int h) {
  const TargetHandle handle = gpu_->findTarget(t);
  if (!handle) {
    Log::error(kLog, "cannot read an off-screen target that no camera has rendered into");
    return false;
  }
  // The flip needs the target's height: for a target 256 high, y = 0 and h = 64 ask the device for
  // row 256 - 0 - 64 = 192, its lowest 64 rows.
  const glm::ivec2 size = device_->targetSize(handle);
  std::vector<uint8_t> pixels;
  // The caller counts y from the bottom, the device from the top.
  if (!device_->readPixels(handle, x, size.y - y - h, w, h, pixels)) return false;
  // The texture is changed only once the read has succeeded; a failed read leaves it as it was.
  into.width = w;
  into.height = h;
  into.rgba = std::move(pixels);
  into.changed();
  return true;
}

bool RenderSystem::screenshot(const std::string& path) {
  // A kept frame is used as it is. Otherwise the redraw passes false, so the after-render moments
  // do not run a second time for the same frame.
  if (!lastFrameFresh_) {
    // The presented buffer cannot be read back: draw the same state again.
    drawFrame(false);
    if (!readScreen()) return false;
    lastFrameFresh_ = true;
  }
  Image img;
  img.width = lastFrameSize_.x;
  img.height = lastFrameSize_.y;
  // A copy, so forcing the alpha below does not alter what lastFrame() returns.
  img.rgba = lastFrame_;
  // The default framebuffer's alpha is whatever blending left; a picture
  // of the screen is opaque.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  std::vector<uint8_t> png;
  std::string error;
  if (!encodePng(img, png, &error)) {
    Log::error(kLog, "screenshot '" + path + "': " + error);
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Closed before the check, because buffered bytes may only reach the disk here and a failure
  // then sets the stream's error state.
  out.close();
  if (!out) {
    Log::error(kLog, "screenshot '" + path + "': cannot write the file");
    return false;
  }
  Log::debug(kLog, "screenshot " + std::to_string(img.width) + "x" + std::to_string(img.height) + " written to '" +
                       path + "'");
  return true;
}

}  // namespace tr
