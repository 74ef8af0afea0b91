// A linked vertex+fragment program. Bodies go through glslSource(), so they
// are written without a #version line.
#pragma once
#include <string>

#include "platform/gfx/gl_api.h"

namespace tr {

class ProgramCache;

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure *error holds the driver's log prefixed by
  // the program's name and stage. The GlApi must outlive this program. With
  // a cache, a binary linked by an earlier run is used when it matches, and
  // a freshly linked program is saved into it.
  bool build(const GlApi& gl, const char* name, const char* vertexBody, const char* fragmentBody,
             std::string* error, const ProgramCache* cache = nullptr);
  void use() const;
  // -1 when the uniform does not exist (or was optimised away); GL ignores
  // uploads to -1, so callers need not check.
  GLint uniform(const char* name) const;
  GLuint id() const { return program_; }

 private:
  void release();

  const GlApi* gl_ = nullptr;
  GLuint program_ = 0;
};

}  // namespace tr
