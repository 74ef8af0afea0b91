// The one place that decides which GLSL dialect shaders are compiled as.
// Shader bodies are written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00 (explicit float literals, layout(location) inputs and outputs,
// texture(), no uniform initialisers); only the header line differs.
#pragma once
#include <string>

namespace tr {

// Returns the version header followed by the body: "#version 330 core" on a
// desktop context, "#version 300 es" plus default precisions on an ES one
// (highp floats: positions and fog distances need it; every ES 3.0 GPU has
// it in both stages).
std::string glslSource(const char* body, bool es);

}  // namespace tr
