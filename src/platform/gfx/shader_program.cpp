/*
 * Turns two GLSL bodies into a linked program, loading it from the program cache when that works
 * and compiling it otherwise. A new build() drops the old program first, so after a failure the
 * object is empty. use() needs an earlier build(), which stores the GL table it calls through,
 * while uniform() also answers on an empty object.
 */
#include "platform/gfx/shader_program.h"

#include <vector>

#include "platform/gfx/glsl_source.h"
#include "platform/gfx/program_cache.h"

namespace tr {
namespace {

// Returns 0 on failure with the driver's text in *log; on success the caller owns the shader.
GLuint compileStage(const GlApi& gl, GLenum stage, const std::string& source, std::string* log) {
  const char* text = source.c_str();
  GLuint shader = gl.CreateShader(stage);
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so data() is a valid empty string even when the driver reports no
  // log.
  std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
  *log = buffer.data();
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() { release(); }

void ShaderProgram::release() {
  if (gl_ && program_) gl_->DeleteProgram(program_);
  program_ = 0;
}

bool ShaderProgram::build(const GlApi& gl, const char* name, const char* vertexBody,
                          const char* fragmentBody, std::string* error, const ProgramCache* cache) {
  // Has to run before gl_ changes, since the old program must be deleted through the table that
  // made it.
  release();
  gl_ = &gl;
  const std::string vertexSource = glslSource(vertexBody, gl.es), fragmentSource = glslSource(fragmentBody, gl.es);
  // Stays empty without an enabled cache; the steps below test that to skip the hint and the
  // store.
  std::string key;
  if (cache && cache->enabled()) {
    key = cache->key(vertexSource, fragmentSource);
    GLuint cached = gl.CreateProgram();
    if (cache->load(key, cached)) {
      program_ = cached;
      return true;
    }
    gl.DeleteProgram(cached);  // none, or one the driver refused: compile
  }
  std::string log;
  GLuint vs = compileStage(gl, GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = compileStage(gl, GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    gl.DeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  // The hint only counts for a later link, so it must be set before LinkProgram.
  if (!key.empty()) gl.ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl.LinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    gl.DeleteProgram(program);
    if (error) *error = std::string(name) + " link: " + text.data();
    return false;
  }
  program_ = program;
  if (!key.empty()) cache->store(key, program);
  return true;
}

void ShaderProgram::use() const { gl_->UseProgram(program_); }

GLint ShaderProgram::uniform(const char* name) const {
  return program_ ? gl_->GetUniformLocation(program_, name) : -1;
}

}  // namespace tr
