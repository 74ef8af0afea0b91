// The game's SDL window and its OpenGL context (3.3 core, or GLES 3.0 when
// built with TR_GLES). Events are read elsewhere; this only opens, presents
// and reports sizes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace tr {

// Tries to start SDL's video subsystem with the current driver
// (SDL_VIDEODRIVER) and shuts it down again. False with the reason in *why
// when there is no display to open windows on, including when SDL fell back
// on its own to a driver that shows nothing (offscreen, dummy); asking for
// such a driver by name counts as a display. Never crashes.
bool displayAvailable(std::string* why);

class Window {
 public:
  // Starts SDL video (reference counted), opens the window and makes its
  // context current. nullptr with *error set on failure. `hidden` windows
  // still render (tests, benchmarks, off-screen drivers).
  static std::unique_ptr<Window> create(const char* title, int width, int height, bool resizable, bool vsync,
                                        bool hidden, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void swap();
  // Drawable size in pixels (larger than the window size on high-DPI screens).
  int width() const;
  int height() const;
  // Window size in screen coordinates, as mouse events report them.
  glm::ivec2 windowSize() const;
  uint32_t id() const;  // matches SDL event windowID fields
  void makeCurrent();
  bool setVsync(bool on);
  // The refresh rate of the display the window is on, in Hz; 0 when the
  // driver does not say (the off-screen one).
  double refreshRate() const;
  void setTitle(const char* title);
  void show();
  // For platform code that needs SDL directly (input, message boxes);
  // valid while this Window lives.
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace tr
