/*
 * Fills the function table through SDL, then uses the loaded calls to identify the context and
 * reject one that is too old.
 */
#include "platform/gfx/gl_api.h"

#include "platform/os/sdl_library.h"

namespace tr {

bool GlApi::load(std::string* error) {
  SdlLibrary sdl;  // the window that made the context has loaded it
  if (!sdl.open(error)) return false;
  // Names are collected rather than stopping at the first, so the error lists every absent
  // function.
  std::string missing;
#define TR_GL_LOAD(type, name)                                              \
  name = reinterpret_cast<type>(sdl->GL_GetProcAddress("gl" #name));         \
  if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  TR_GL_FUNCTIONS(TR_GL_LOAD)
#undef TR_GL_LOAD
  if (!missing.empty()) {
    if (error) *error = "OpenGL functions not found: " + missing;
    return false;
  }
  const GLubyte* versionText = GetString(GL_VERSION);
  const std::string version = versionText ? reinterpret_cast<const char*>(versionText) : "unknown version";
  // A prefix test: "OpenGL ES 3.2" matches, a desktop "4.6.0" does not.
  es = version.rfind("OpenGL ES", 0) == 0;
  // These queries need the table complete, hence after the check above.
  GLint major = 0, minor = 0;
  GetIntegerv(GL_MAJOR_VERSION, &major);
  GetIntegerv(GL_MINOR_VERSION, &minor);
  // An old context does not know GL_MAJOR_VERSION and leaves 0 behind.
  const bool recentEnough = es ? major >= 3 : major > 3 || (major == 3 && minor >= 3);
  if (!recentEnough) {
    if (error) *error = "OpenGL context too old: " + version;
    return false;
  }
  return true;
}

}  // namespace tr
