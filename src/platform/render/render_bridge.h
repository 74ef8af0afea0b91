// What render components ask of the renderer (read-backs of off-screen
// targets). The window backend registers itself; headless runs have none.
#pragma once
#include <string>

namespace tr {

class RenderTarget;
class Texture;

class RenderBridge {
 public:
  virtual ~RenderBridge() = default;
  static RenderBridge* current() { return current_; }
  static void setCurrent(RenderBridge* b) { current_ = b; }
  // Copies the rectangle (x, y from the bottom left, as GL counts) of the
  // target's last render into `into` (resized to w × h, rows top to bottom).
  virtual bool readTarget(const RenderTarget& t, Texture& into, int x, int y, int w, int h) = 0;
  // Writes the last frame shown on screen as a PNG file.
  virtual bool screenshot(const std::string& path) = 0;

 private:
  static inline RenderBridge* current_ = nullptr;
};

}  // namespace tr
