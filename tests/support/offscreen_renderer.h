// A hidden-window renderer on SDL's off-screen driver, keeping its frames,
// for the tests that look at real pixels.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/render_system.h"

namespace tr::test {

// Null, with the reason in *why, when no GL context can be made here.
// skipUnchanged: leave out frames that show what the screen shows, as the
// game does (RenderWindowOptions::skipUnchangedFrames).
inline std::unique_ptr<RenderSystem> openOffscreenRenderer(int width, int height, std::string* why,
                                                           GlFlavor flavor = GlFlavor::Desktop,
                                                           bool skipUnchanged = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps an explicit choice
  RenderWindowOptions o;
  o.title = "render-test";
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.hidden = true;
  o.keepFrames = true;
  o.flavor = flavor;
  o.skipUnchangedFrames = skipUnchanged;
  return RenderSystem::open(o, why);
}

}  // namespace tr::test
