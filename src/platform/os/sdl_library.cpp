#include "platform/os/sdl_library.h"

#include <dlfcn.h>

namespace tr {
namespace {
constexpr const char* kLibrary = "libSDL2-2.0.so.0";  // the soname of every SDL 2 release
}  // namespace

bool SdlLibrary::open(std::string* why) {
  if (!tried_) {
    tried_ = true;
    // Never unloaded: SDL's audio and event threads and its exit handlers
    // outlive any one user.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib) {
      const char* e = dlerror();
      why_ = std::string("cannot load ") + kLibrary + (e ? std::string(": ") + e : std::string());
    } else {
      ok_ = true;
#define TR_SDL_FUNCTION(name)                                                                \
  api_.name = reinterpret_cast<decltype(api_.name)>(dlsym(lib, "SDL_" #name));              \
  if (!api_.name && ok_) {                                                                   \
    ok_ = false;                                                                             \
    why_ = std::string(kLibrary) + " has no SDL_" #name;                                     \
  }
#include "platform/os/sdl_functions.inc"
#undef TR_SDL_FUNCTION
      dlclose(lib);  // the load stays (RTLD_NODELETE); the entry points stay valid
      if (!ok_) api_ = SdlApi{};
    }
  }
  if (!ok_ && why) *why = why_;
  return ok_;
}

}  // namespace tr
