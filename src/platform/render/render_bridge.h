// What render components ask of the renderer (read-backs of off-screen
// targets). The window backend registers itself; headless runs have none.
#pragma once
#include <string>

#include "platform/core/engine_local.h"

namespace tr {

class RenderTarget;
class Texture;

class RenderBridge {
 public:
  virtual ~RenderBridge() = default;
  // The current engine's bridge (null when none registered).
  static RenderBridge* current() { return engineLocal<Current>().bridge; }
  static void setCurrent(RenderBridge* b) { engineLocal<Current>().bridge = b; }
  // Copies the rectangle (x, y from the bottom left, as GL counts) of the
  // target's last render into `into` (resized to w × h, rows top to bottom).
  virtual bool readTarget(const RenderTarget& t, Texture& into, int x, int y, int w, int h) = 0;
  // Writes the last frame shown on screen as a PNG file.
  virtual bool screenshot(const std::string& path) = 0;

 private:
  struct Current {
    RenderBridge* bridge = nullptr;
  };
};

}  // namespace tr
