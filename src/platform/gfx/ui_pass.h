// Draws a UiDraw into whatever framebuffer is bound: screen-space quads in
// painter's order, alpha-blended, with per-quad scissor clipping. Runs of
// quads sharing texture, mode and clip go out as one draw call.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/draw_lists.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/shader_program.h"

namespace tr {

class ProgramCache;

class UiPass {
 public:
  using TextureResolver = std::function<GLuint(TextureHandle)>;

  explicit UiPass(const GlApi& gl) : gl_(gl) {}
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool init(std::string* error, const ProgramCache* cache = nullptr);
  // width/height: the pixel space of the quads, matching the bound viewport.
  void render(const UiDraw& ui, int width, int height, const TextureResolver& textures, FrameStats& stats);

 private:
  struct Vertex {
    glm::vec2 position, uv;
    glm::vec4 color;
  };
  struct Run {
    GLuint texture;
    bool alpha;
    glm::ivec4 scissor;  // x, y (GL, bottom-up), w, h; w < 0 = none
    uint32_t firstQuad, quadCount;
  };
  void growIndices(size_t quads);

  const GlApi& gl_;
  ShaderProgram program_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t indexedQuads_ = 0;
  size_t vertexCapacity_ = 0;  // vertices the vertex buffer holds; it only grows
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace tr
