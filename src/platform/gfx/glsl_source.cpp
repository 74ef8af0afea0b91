#include "platform/gfx/glsl_source.h"

namespace tr {

std::string glslSource(const char* body) {
#ifdef TR_GLES
  std::string out = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  std::string out = "#version 330 core\n";
#endif
  out += body;
  return out;
}

}  // namespace tr
