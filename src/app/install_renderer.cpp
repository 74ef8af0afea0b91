// Opens the game window and adds the renderer to the engine, or explains in
// one line why there is none (no display) and what runs without one.
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/gfx/window.h"
#include "platform/window/render_system.h"

namespace tr {

bool installRenderer(Engine& engine, const CliOptions& options, std::string* why) {
  std::string reason;
  // A screenshot run needs no screen: its hidden window works on any driver,
  // the off-screen one included.
  if (!options.screenshot && !displayAvailable(&reason)) {
    if (why)
      *why = reason + "; without a display use --headless, or --screenshot FILE with SDL_VIDEODRIVER=offscreen";
    return false;
  }
  RenderWindowOptions w;
  w.title = "Tarmac Run";
  w.width = options.window ? options.window->first : 1280;
  w.height = options.window ? options.window->second : 720;
  const char* gles = std::getenv("TARMAC_GLES");
  w.flavor = options.gles || (gles && std::strcmp(gles, "1") == 0) ? GlFlavor::Es : GlFlavor::Desktop;
  w.resizable = true;
  w.vsync = true;
  w.hidden = options.screenshot.has_value();
  w.keepFrames = options.screenshot.has_value();
  // A screenshot run is a tool, not play: it renders as fast as it can.
  w.capFrameRate = !options.screenshot.has_value();
  // A screen that shows what it showed is not drawn again (an idle menu
  // costs no software rasterising and little battery).
  w.skipUnchangedFrames = !options.screenshot.has_value();
  // No data directory, no cache (never a "/programs" at the root).
  if (!engine.dataDir().empty()) w.programCacheDir = engine.dataDir() + "/programs";
  auto renderer = RenderSystem::open(w, &reason);
  if (!renderer) {
    if (why) *why = reason + "; without a window use --headless, or --screenshot FILE with SDL_VIDEODRIVER=offscreen";
    return false;
  }
  // Installed first of all backends: input must be read before the UI's
  // input system runs in the same frame.
  engine.addSystem(std::move(renderer));
  return true;
}

}  // namespace tr
