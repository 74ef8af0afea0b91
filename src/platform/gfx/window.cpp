/*
 * Starts SDL video, opens a window and creates a GL context in that order, and undoes those steps
 * in reverse, both when create() fails partway and in the destructor. displayAvailable() and
 * create() share startVideo(), and a successful start is paired with one QuitSubSystem, so SDL's
 * count of video users stays balanced. A finished Window owns its SDL window and context and talks
 * to SDL through its own library handle. setVsync() acts on whichever context is current, so with
 * several windows makeCurrent() has to come first.
 */
#include "platform/gfx/window.h"

#include "platform/core/log.h"
#include "platform/os/sdl_library.h"

namespace tr {
namespace {

// SDL has no current driver until video has started, so after a failed start the name comes from
// SDL_VIDEODRIVER, and an unset or empty variable gives "default".
std::string driverName(const SdlLibrary& sdl) {
  const char* current = sdl->GetCurrentVideoDriver();
  if (current) return current;
  const char* requested = sdl->getenv("SDL_VIDEODRIVER");
  return requested && *requested ? requested : "default";
}

// On true the caller owes one QuitSubSystem(SDL_INIT_VIDEO); on false there is nothing to undo.
bool startVideo(SdlLibrary& sdl, std::string* why) {
  std::string missing;
  if (!sdl.open(&missing)) {
    if (why) *why = "no display: " + missing;
    return false;
  }
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // Copy the error before calling SDL again: its buffer may be reallocated.
  const std::string sdlError = sdl->GetError();
  if (why) *why = "no display: SDL video driver '" + driverName(sdl) + "' failed: " + sdlError;
  return false;
}

}  // namespace

const char* flavorName(GlFlavor flavor) { return flavor == GlFlavor::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

bool displayAvailable(std::string* why) {
  SdlLibrary sdl;
  if (!startVideo(sdl, why)) return false;
  // Without a screen SDL falls back to drivers that draw nowhere; that is
  // only a display when someone asked for it.
  const std::string driver = driverName(sdl);
  const char* requested = sdl->getenv("SDL_VIDEODRIVER");
  const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
  // The driver name had to be copied before this call, since SDL has no current driver once video
  // is shut down.
  sdl->QuitSubSystem(SDL_INIT_VIDEO);
  if (drawsNowhere && !(requested && *requested)) {
    if (why) *why = "no display: SDL found no screen and fell back to its '" + driver + "' driver";
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::create(const char* title, int width, int height, bool resizable, bool vsync,
                                       bool hidden, std::string* error, GlFlavor flavor) {
  const std::string context = std::string("Window@") + (title ? title : "");
  std::string why;
  SdlLibrary sdl;
  if (!startVideo(sdl, &why)) {
    Log::error(context, why);
    if (error) *error = why;
    return nullptr;
  }
  // GL attributes are global to SDL and are read when the window and context are created. Values
  // left by an earlier window are cleared here, and the new ones must be set before CreateWindow.
  sdl->GL_ResetAttributes();
  if (flavor == GlFlavor::Es) {
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // Required for core contexts on macOS, harmless elsewhere.
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  sdl->GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl->GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl->GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  sdl->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // With high DPI allowed, width and height are screen coordinates: a 1280x720 window on a 2x
  // display can have a 2560x1440 drawable.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = sdl->CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
  if (!window) {
    why = std::string("cannot open a ") + std::to_string(width) + "x" + std::to_string(height) +
          " window: " + sdl->GetError();
    Log::error(context, why);
    if (error) *error = why;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext gl = sdl->GL_CreateContext(window);
  if (!gl) {
    // GetError is read before the cleanup calls, which could replace SDL's message.
    why = std::string("cannot create an ") + flavorName(flavor) + " context: " + sdl->GetError();
    Log::error(context, why);
    if (error) *error = why;
    sdl->DestroyWindow(window);
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> result(new Window(window, gl, flavor));
  // Creating the context also made it current, which setVsync() needs. A refusal is logged only if
  // vsync was wanted, and the window is returned either way.
  if (!result->setVsync(vsync) && vsync) Log::debug(context, "vsync not available; running unsynchronised");
  Log::debug(context, std::string("opened on video driver '") + driverName(sdl) + "' with an " + flavorName(flavor) +
                          " context");
  return result;
}

Window::~Window() {
  if (context_) sdl_->GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) sdl_->DestroyWindow(window_);
  sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() { sdl_->GL_SwapWindow(window_); }

int Window::width() const {
  int w = 0, h = 0;
  sdl_->GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  sdl_->GL_GetDrawableSize(window_, &w, &h);
  return h;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size(0);
  sdl_->GetWindowSize(window_, &size.x, &size.y);
  return size;
}

uint32_t Window::id() const { return sdl_->GetWindowID(window_); }

void Window::makeCurrent() { sdl_->GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

bool Window::setVsync(bool on) {
  if (!on) return sdl_->GL_SetSwapInterval(0) == 0;
  // Adaptive sync first (late frames tear instead of stalling), then plain.
  return sdl_->GL_SetSwapInterval(-1) == 0 || sdl_->GL_SetSwapInterval(1) == 0;
}

// The result is 0 when the display index is negative, the mode query fails, or the mode has no
// positive rate, so callers must check it before dividing.
double Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = sdl_->GetWindowDisplayIndex(window_);
  if (display < 0 || sdl_->GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? double(mode.refresh_rate) : 0;
}

void Window::setTitle(const char* title) { sdl_->SetWindowTitle(window_, title ? title : ""); }

void Window::show() { sdl_->ShowWindow(window_); }

}  // namespace tr
