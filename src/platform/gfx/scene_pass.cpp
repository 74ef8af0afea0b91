/*
 * Draws one frame of a 3D scene: instanced meshes, a sky background and camera-facing particles.
 * init builds the three programs and their GL objects and must succeed before render is called.
 * render uploads all instance data once, draws the batches in the order given, puts the sky in
 * after the opaque ones and finishes with the particles. The helpers change shared GL state such
 * as depth writes, culling and the current program, so their order and what each one restores
 * matter.
 */
#include "platform/gfx/scene_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx/scene_shaders.h"

namespace tr {
namespace {

// Instance attribute locations, matching kMeshVertex.
constexpr GLuint kAttrModel = 3;         // 3..6
// A matrix attribute takes one location per column, so the three normal vectors use 7, 8 and 9.
constexpr GLuint kAttrNormalMatrix = 7;  // 7..9
constexpr GLuint kAttrColor = 10;
constexpr GLuint kAttrUnlit = 11;

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ScenePass::~ScenePass() {
  if (instanceBuffer_) gl_.DeleteBuffers(1, &instanceBuffer_);
  if (particleBuffer_) gl_.DeleteBuffers(1, &particleBuffer_);
  if (skyVao_) gl_.DeleteVertexArrays(1, &skyVao_);
  if (particleVao_) gl_.DeleteVertexArrays(1, &particleVao_);
}

bool ScenePass::init(std::string* error, const ProgramCache* cache) {
  // All programs are built before any buffer or vertex array is generated, so a failed build
  // leaves none of those behind.
  if (!meshProgram_.build(gl_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, cache)) return false;
  if (!skyProgram_.build(gl_, "sky", shaders::kSkyVertex, shaders::kSkyFragment, error, cache)) return false;
  if (!particleProgram_.build(gl_, "particle", shaders::kParticleVertex, shaders::kParticleFragment, error, cache)) {
    return false;
  }
  meshProgram_.use();
  // Uniforms go to the program in use, hence the use() call first. Unit 0 matches the GL_TEXTURE0
  // that render selects.
  gl_.Uniform1i(meshProgram_.uniform("uTexture"), 0);

  gl_.GenBuffers(1, &instanceBuffer_);
  // Core profiles draw nothing without a bound vertex array, even when the
  // shader reads no attributes.
  gl_.GenVertexArrays(1, &skyVao_);

  gl_.GenVertexArrays(1, &particleVao_);
  gl_.GenBuffers(1, &particleBuffer_);
  gl_.BindVertexArray(particleVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  constexpr GLsizei stride = sizeof(ParticleDraw);
  gl_.EnableVertexAttribArray(0);
  // Reads four floats starting at `position`, so the fourth is `size`; the static_assert below
  // guards that layout.
  gl_.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(ParticleDraw, position)));
  // A divisor of 1 advances once per particle, so all four corners of its strip see the same
  // values.
  gl_.VertexAttribDivisor(0, 1);
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(ParticleDraw, color)));
  gl_.VertexAttribDivisor(1, 1);
  gl_.BindVertexArray(0);
  static_assert(offsetof(ParticleDraw, size) == offsetof(ParticleDraw, position) + 3 * sizeof(float),
                "particle centre and size are read as one vec4");
  return true;
}

// `program` must already be in use, because the uniform calls act on the current program.
void ScenePass::setSceneUniforms(const ShaderProgram& program, const SceneDraw& scene) {
  const glm::mat4 viewProj = scene.proj * scene.view;
  gl_.UniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  gl_.Uniform3f(program.uniform("uCameraPos"), scene.cameraPos.x, scene.cameraPos.y, scene.cameraPos.z);
  gl_.Uniform3f(program.uniform("uFogColor"), scene.fogColor.r, scene.fogColor.g, scene.fogColor.b);
  // Any fog mode other than the two below leaves 0.
  int mode = 0;
  if (scene.fogMode == FogMode::Linear) mode = 1;
  if (scene.fogMode == FogMode::Exponential) mode = 2;
  // An empty linear range becomes a sharp wall at fogStart.
  const float range = std::max(scene.fogEnd - scene.fogStart, 1e-4f);
  gl_.Uniform1i(program.uniform("uFogMode"), mode);
  // The range is sent inverted: fog from 10 to 50 gives 1/40 = 0.025. An end at or before the
  // start is held to 1e-4, which gives about 10000. A negative density becomes 0.
  gl_.Uniform3f(program.uniform("uFogParams"), scene.fogStart, 1.0f / range, std::max(scene.fogDensity, 0.0f));
}

void ScenePass::render(const SceneDraw& scene, const DrawBatcher& batcher, const MeshStore& meshes,
                       const TextureResolver& textures, FrameStats& stats) {
  // Sets the state it depends on instead of relying on what earlier drawing left behind.
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.FrontFace(GL_CCW);
  gl_.Disable(GL_BLEND);
  gl_.ActiveTexture(GL_TEXTURE0);

  // One upload serves all batches; drawBatch then picks its slice by offset.
  const std::vector<InstanceData>& instances = batcher.instances();
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);

  meshProgram_.use();
  setSceneUniforms(meshProgram_, scene);
  // The light direction is negated to point towards the light: (0, -2, 0) becomes (0, 1, 0). A
  // zero vector can't be normalized, so straight up is used instead.
  const glm::vec3 toLight = glm::length(scene.lightDir) > 0.0f ? -glm::normalize(scene.lightDir) : glm::vec3(0, 1, 0);
  gl_.Uniform3f(meshProgram_.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  gl_.Uniform3f(meshProgram_.uniform("uLightColor"), scene.lightColor.r, scene.lightColor.g, scene.lightColor.b);
  gl_.Uniform3f(meshProgram_.uniform("uAmbient"), scene.ambient.r, scene.ambient.g, scene.ambient.b);

  // Switches to true once and never back, so the batcher has to list all opaque batches before the
  // blended ones. An opaque batch after that point would be drawn without depth writes.
  bool blending = false;
  for (const DrawBatch& batch : batcher.batches()) {
    if (batch.blended && !blending) {
      // The sky goes between the opaque and the see-through geometry: it
      // only fills pixels no opaque item covered, and blended items over
      // it need it already there.
      if (scene.drawSky) {
        drawSky(scene, stats);
        // drawSky leaves its own program in use, so the mesh program has to be selected again for
        // the blended batches.
        meshProgram_.use();
      }
      blending = true;
      gl_.Enable(GL_BLEND);
      // Alpha gets its own factors so coverage builds up properly: 0.5 over 0.5 gives 0.75, where
      // the colour factors would give 0.5.
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Has to come after drawSky, which turns depth writes back on when it ends.
      gl_.DepthMask(GL_FALSE);
    }
    const GpuMesh* mesh = meshes.find(batch.mesh);
    // A batch whose mesh is no longer in the store is skipped and not counted.
    if (mesh) drawBatch(batch, *mesh, textures(batch.texture), stats);
  }
  // With no blended batch the sky hasn't been drawn yet. The flag makes sure it is drawn at most
  // once per frame.
  if (!blending && scene.drawSky) drawSky(scene, stats);
  gl_.BindVertexArray(0);
  // The last batch may have left clockwise as the front side.
  gl_.FrontFace(GL_CCW);

  if (!scene.particles.empty()) drawParticles(scene, stats);
  // Depth writes must be on again at the end, as a depth clear is also blocked while they are off.
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
}

void ScenePass::drawBatch(const DrawBatch& batch, const GpuMesh& mesh, GLuint texture, FrameStats& stats) {
  gl_.FrontFace(batch.frontClockwise ? GL_CW : GL_CCW);
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  gl_.BindVertexArray(mesh.vao);
  // The pointer calls below record whichever buffer is bound here, so this must come before them.
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // GLES 3.0 has no base-instance draw, so the instance attributes are
  // pointed at this batch's slice of the buffer instead.
  const size_t base = size_t(batch.firstInstance) * sizeof(InstanceData);
  constexpr GLsizei stride = sizeof(InstanceData);
  // These settings are stored in the mesh's vertex array, and the same mesh may appear in several
  // batches, so they are set again for each one.
  auto attribute = [&](GLuint location, GLint components, size_t offset) {
    gl_.EnableVertexAttribArray(location);
    gl_.VertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, offsetPtr(base + offset));
    gl_.VertexAttribDivisor(location, 1);
  };
  // The model matrix is sent as four vec4 columns at locations 3 to 6.
  for (GLuint c = 0; c < 4; ++c) attribute(kAttrModel + c, 4, offsetof(InstanceData, model) + c * sizeof(glm::vec4));
  attribute(kAttrNormalMatrix + 0, 3, offsetof(InstanceData, normal0));
  attribute(kAttrNormalMatrix + 1, 3, offsetof(InstanceData, normal1));
  attribute(kAttrNormalMatrix + 2, 3, offsetof(InstanceData, normal2));
  attribute(kAttrColor, 4, offsetof(InstanceData, color));
  attribute(kAttrUnlit, 1, offsetof(InstanceData, unlit));
  gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
  ++stats.drawCalls;
  stats.itemsDrawn += batch.instanceCount;
  // A mesh with 36 indices drawn 10 times adds 12 * 10 = 120 triangles.
  stats.triangles += uint64_t(mesh.indexCount / 3) * batch.instanceCount;
}

void ScenePass::drawSky(const SceneDraw& scene, FrameStats& stats) {
  // Depth 1.0 passes LEQUAL only where nothing opaque was drawn; no depth
  // write so blended items still test against the scene.
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  skyProgram_.use();
  // Computed from the same matrix product the meshes are drawn with, so sky and scene share one
  // camera.
  const glm::mat4 inv = glm::inverse(scene.proj * scene.view);
  gl_.UniformMatrix4fv(skyProgram_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  gl_.Uniform3f(skyProgram_.uniform("uTop"), scene.skyTop.r, scene.skyTop.g, scene.skyTop.b);
  gl_.Uniform3f(skyProgram_.uniform("uHorizon"), scene.skyHorizon.r, scene.skyHorizon.g, scene.skyHorizon.b);
  gl_.Uniform3f(skyProgram_.uniform("uBottom"), scene.skyBottom.r, scene.skyBottom.g, scene.skyBottom.b);
  gl_.Uniform1f(skyProgram_.uniform("uBlend"), std::max(scene.skyBlend, 1e-3f));
  gl_.BindVertexArray(skyVao_);
  // No attributes are enabled on this vertex array, so the shader has to produce the three
  // positions itself.
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // Restores what render set up, since mesh batches may follow. Blending isn't touched, and is off
  // at both places this is called from.
  gl_.DepthFunc(GL_LESS);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_CULL_FACE);
}

void ScenePass::drawParticles(const SceneDraw& scene, FrameStats& stats) {
  // Sorts a copy because the scene is const.
  sortedParticles_ = scene.particles;
  const glm::vec3 eye = scene.cameraPos;
  std::sort(sortedParticles_.begin(), sortedParticles_.end(), [&](const ParticleDraw& a, const ParticleDraw& b) {
    const glm::vec3 da = a.position - eye, db = b.position - eye;
    // Farthest first, as blending depends on order and depth writes are off. Squared distances
    // sort the same way as real ones and need no square root.
    return glm::dot(da, da) > glm::dot(db, db);
  });
  // Set again here because blending is still off if the frame had no blended batch.
  gl_.Enable(GL_BLEND);
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  particleProgram_.use();
  setSceneUniforms(particleProgram_, scene);
  // The view matrix's first two rows are the camera's right and up axes.
  const glm::vec3 right(scene.view[0][0], scene.view[1][0], scene.view[2][0]);
  // glm indexes a matrix as [column][row], so reading a row means changing the first index.
  const glm::vec3 up(scene.view[0][1], scene.view[1][1], scene.view[2][1]);
  gl_.Uniform3f(particleProgram_.uniform("uCameraRight"), right.x, right.y, right.z);
  gl_.Uniform3f(particleProgram_.uniform("uCameraUp"), up.x, up.y, up.z);
  gl_.BindVertexArray(particleVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sortedParticles_.size() * sizeof(ParticleDraw)),
                 sortedParticles_.data(), GL_STREAM_DRAW);
  // One four-corner strip per particle, all in a single draw call.
  gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sortedParticles_.size()));
  gl_.BindVertexArray(0);
  // Only culling is restored here; render resets blending and depth writes after this returns.
  gl_.Enable(GL_CULL_FACE);
  ++stats.drawCalls;
  stats.particles += static_cast<uint32_t>(sortedParticles_.size());
}

}  // namespace tr
