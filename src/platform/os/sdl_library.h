// The SDL entry points the platform calls, loaded from libSDL2 by the first
// thing that needs SDL (a window, an audio device, input, SDL's preference
// path), so a headless run maps neither SDL nor the X11, Wayland, DRM, GBM,
// ALSA and PulseAudio libraries under it. Each user holds an SdlLibrary; the
// library stays loaded for the rest of the process once opened (SDL keeps
// threads and handlers of its own), so closing one never pulls it from
// under another.
#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace tr {

struct SdlApi {
#define TR_SDL_FUNCTION(name) decltype(&::SDL_##name) name = nullptr;
#include "platform/os/sdl_functions.inc"
#undef TR_SDL_FUNCTION
};

class SdlLibrary {
 public:
  SdlLibrary() = default;
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  // Loads SDL on the first call; false with the reason in *why (the library
  // or the entry point missing), and every later call answers the same.
  bool open(std::string* why = nullptr);
  // The entry points; only after open() returned true.
  const SdlApi& operator*() const { return api_; }
  const SdlApi* operator->() const { return &api_; }

 private:
  SdlApi api_;
  bool tried_ = false, ok_ = false;
  std::string why_;
};

}  // namespace tr
