/*
 * Prepends the dialect's header to a shader body, because #version must precede any other code.
 */
#include "platform/gfx/glsl_source.h"

namespace tr {

std::string glslSource(const char* body, bool es) {
  std::string out = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                       : "#version 330 core\n";
  out += body;
  return out;
}

}  // namespace tr
