/*
 * Draws UI quads in list order, later ones over earlier ones, as blended triangles without depth.
 * render() writes four vertices per visible quad and cuts the list into runs that share texture,
 * alpha mode and scissor, then uploads everything once and issues one draw call per run. The index
 * buffer repeats one fixed pattern, so it is refilled only when a frame has more quads than any
 * before. init() must have succeeded before render() is called.
 */
#include "platform/gfx/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tr {
namespace {

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  // Pixels with y down to clip space with y up.
  gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// A coverage texture has its value in red, so it only scales the alpha and the colour comes from
// the vertex. Other textures multiply all four channels.
const char* const kUiFragment = R"(
uniform sampler2D uTexture;
uniform int uAlphaTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaTexture == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

UiPass::~UiPass() {
  if (vao_) gl_.DeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
}

bool UiPass::init(std::string* error, const ProgramCache* cache) {
  if (!program_.build(gl_, "ui", kUiVertex, kUiFragment, error, cache)) return false;
  // Uniform1i acts on the program in use, so this has to come first. The program remembers the
  // sampler's unit, and render() binds its textures to that same unit 0.
  program_.use();
  gl_.Uniform1i(program_.uniform("uTexture"), 0);
  gl_.GenVertexArrays(1, &vao_);
  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this binding, so binding vao_ later brings the indices back. The
  // array buffer is recorded only by each VertexAttribPointer call, so it must be bound before
  // those.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(Vertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(Vertex, uv)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(Vertex, color)));
  gl_.BindVertexArray(0);
  return true;
}

// Needs vao_ bound, since the upload goes to the index buffer attached to the bound vertex array.
void UiPass::growIndices(size_t quads) {
  if (quads <= indexedQuads_) return;
  // Doubling keeps refills rare: a first frame with 300 quads goes from 256 to 512, which is 3072
  // indices.
  size_t capacity = indexedQuads_ ? indexedQuads_ : 256;
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices;
  indices.reserve(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    // Quad 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal
    // from 4 to 6.
    const uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  indexedQuads_ = capacity;
}

void UiPass::render(const UiDraw& ui, int width, int height, const TextureResolver& textures,
                    FrameStats& stats) {
  if (ui.quads.empty() || width <= 0 || height <= 0) return;
  vertices_.clear();
  runs_.clear();
  for (const UiQuad& q : ui.quads) {
    // A negative width marks a quad without clipping. A clipped quad can't produce one, because
    // empty rectangles are skipped below.
    glm::ivec4 scissor(0, 0, -1, -1);
    if (q.clip != glm::vec4(0.0f)) {
      const int x0 = static_cast<int>(std::lround(q.clip.x)), y0 = static_cast<int>(std::lround(q.clip.y));
      const int x1 = static_cast<int>(std::lround(q.clip.z)), y1 = static_cast<int>(std::lround(q.clip.w));
      if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
      // The clip holds two corners with y down, while GL wants a lower left corner and a size with
      // y up. At height 600, a clip from y 100 to 150 becomes y 450 and height 50.
      scissor = glm::ivec4(x0, height - y1, x1 - x0, y1 - y0);
    }
    const GLuint texture = textures(q.texture);
    const bool alpha = q.alphaTexture && q.texture != 0;
    // Only neighbours are merged. Gathering equal textures from further apart would save calls but
    // change which quad covers which.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().alpha != alpha ||
        runs_.back().scissor != scissor) {
      // Counts the quads written so far, not the place in ui.quads, because skipped quads leave no
      // vertices.
      runs_.push_back(Run{texture, alpha, scissor, static_cast<uint32_t>(vertices_.size() / 4), 0});
    }
    ++runs_.back().quadCount;
    // Pairs with q.corners by index, so the corners must go round the quad starting at the one for
    // uv0.
    const glm::vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{q.corners[i], uvs[i], q.color});
  }
  if (runs_.empty()) return;

  gl_.Disable(GL_DEPTH_TEST);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);  // corners may come in either winding (mirrored sprites)
  gl_.Enable(GL_BLEND);
  // Alpha gets its own source factor so the target collects coverage: 0.5 drawn over 0 leaves 0.5,
  // where GL_SRC_ALPHA would leave 0.25.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.ActiveTexture(GL_TEXTURE0);
  program_.use();
  gl_.Uniform2f(program_.uniform("uSize"), static_cast<float>(width), static_cast<float>(height));
  const GLint alphaLocation = program_.uniform("uAlphaTexture");
  gl_.BindVertexArray(vao_);
  // Must stay after the vao_ binding, which selects the index buffer it fills.
  growIndices(vertices_.size() / 4);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Updated in place: the store is made again only when the UI outgrows it
  // (doubling), not every frame. The device keeps at most one frame queued
  // (GfxDevice::endFrame), so writing over the last frame's vertices waits
  // for little.
  if (vertices_.size() > vertexCapacity_) {
    // Starts at 4096 vertices, enough for 1024 quads; a frame needing 5000 then raises it to 8192.
    vertexCapacity_ = std::max({vertices_.size(), vertexCapacity_ * 2, size_t(4096)});
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                   GL_DYNAMIC_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
  for (const Run& run : runs_) {
    if (run.scissor.z < 0) {
      gl_.Disable(GL_SCISSOR_TEST);
    } else {
      gl_.Enable(GL_SCISSOR_TEST);
      gl_.Scissor(run.scissor.x, run.scissor.y, run.scissor.z, run.scissor.w);
    }
    gl_.BindTexture(GL_TEXTURE_2D, run.texture);
    gl_.Uniform1i(alphaLocation, run.alpha ? 1 : 0);
    // With an index buffer bound, the last argument is a byte offset: a run starting at quad 10
    // begins at 10 * 6 * 4 = 240.
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                     offsetPtr(size_t(run.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.uiQuads += run.quadCount;
  }
  // The scissor and the depth mask also limit glClear, so leaving them set would spoil a later
  // clear. Blending stays on, and depth test and culling stay off, so whatever draws next must set
  // those itself.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
}

}  // namespace tr
