// Draws one SceneDraw into whatever framebuffer and viewport are bound:
// opaque batches, then the sky behind them, then see-through batches and
// particles, back to front. Knows nothing of the objects behind the items.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/draw_batcher.h"
#include "platform/gfx/draw_lists.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/mesh_store.h"
#include "platform/gfx/shader_program.h"

namespace tr {

class ProgramCache;

class ScenePass {
 public:
  // Maps a texture handle to a GL texture (never 0: unknown or none gives a
  // white texture).
  using TextureResolver = std::function<GLuint(TextureHandle)>;

  explicit ScenePass(const GlApi& gl) : gl_(gl) {}
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool init(std::string* error, const ProgramCache* cache = nullptr);
  // `batcher` must already hold this scene's batches. Adds to `stats`.
  void render(const SceneDraw& scene, const DrawBatcher& batcher, const MeshStore& meshes,
              const TextureResolver& textures, FrameStats& stats);

 private:
  void setSceneUniforms(const ShaderProgram& program, const SceneDraw& scene);
  void drawBatch(const DrawBatch& batch, const GpuMesh& mesh, GLuint texture, FrameStats& stats);
  void drawSky(const SceneDraw& scene, FrameStats& stats);
  void drawParticles(const SceneDraw& scene, FrameStats& stats);

  const GlApi& gl_;
  ShaderProgram meshProgram_, skyProgram_, particleProgram_;
  GLuint instanceBuffer_ = 0;
  GLuint skyVao_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  std::vector<ParticleDraw> sortedParticles_;
};

}  // namespace tr
