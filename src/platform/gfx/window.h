// The game's SDL window and its OpenGL context: desktop 3.3 core, or an
// OpenGL ES 3.0 context (the phone's, also asked for on desktop with --gles).
// Events are read elsewhere; this only opens, presents and reports sizes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/os/sdl_library.h"

struct SDL_Window;

namespace tr {

// Tries to start SDL's video subsystem with the current driver
// (SDL_VIDEODRIVER) and shuts it down again. False with the reason in *why
// when there is no display to open windows on, including when SDL fell back
// on its own to a driver that shows nothing (offscreen, dummy); asking for
// such a driver by name counts as a display. Never crashes.
bool displayAvailable(std::string* why);

// Which kind of context a window asks SDL for. The renderer keeps to what
// both share; only the context request and the shader header differ.
enum class GlFlavor { Desktop, Es };
const char* flavorName(GlFlavor flavor);  // "OpenGL 3.3 core" / "OpenGL ES 3.0"

class Window {
 public:
  // Starts SDL video (reference counted), opens the window and makes its
  // context current. nullptr with *error set on failure. `hidden` windows
  // still render (tests, benchmarks, off-screen drivers).
  // An Es window gets an ES 3.0 (or later) profile context, over EGL where
  // the platform offers it; a platform without one fails with SDL's reason.
  static std::unique_ptr<Window> create(const char* title, int width, int height, bool resizable, bool vsync,
                                        bool hidden, std::string* error, GlFlavor flavor = GlFlavor::Desktop);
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
  GlFlavor flavor() const { return flavor_; }
  // For platform code that needs SDL directly (input, message boxes);
  // valid while this Window lives.
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window(SDL_Window* window, void* context, GlFlavor flavor) : window_(window), context_(context), flavor_(flavor) {
    sdl_.open();  // already loaded by create()
  }

  SdlLibrary sdl_;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlFlavor flavor_ = GlFlavor::Desktop;
};

}  // namespace tr
