// What the engine hands the renderer each frame: a scene (camera, sky, light,
// fog, mesh items, particles) and a UI layer (screen-space quads). These are
// plain values; the renderer keeps nothing from them between calls. They
// compare equal when they would draw the same pixels from the same uploads,
// which is how the window tells an unchanged frame.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/gfx_handles.h"

namespace tr {

struct DrawItem {
  MeshHandle mesh = 0;
  glm::mat4 model{1.0f};
  // Multiplies the lit (or unlit) surface. Alpha < 1 makes the item
  // see-through: drawn after all opaque items, back to front, without
  // writing depth.
  glm::vec4 color{1.0f};
  TextureHandle texture = 0;  // 0 = plain colour; sampled with the mesh uvs
  bool unlit = false;         // ignores light (lamps, sky props); fog still applies
  bool operator==(const DrawItem&) const = default;
};

// A camera-facing square of `size` world units centred on `position`; drawn
// blended after everything else, back to front, without writing depth.
struct ParticleDraw {
  glm::vec3 position{0.0f};
  float size = 1.0f;
  glm::vec4 color{1.0f};
  bool operator==(const ParticleDraw&) const = default;
};

enum class FogMode { None, Linear, Exponential };

struct SceneDraw {
  glm::mat4 view{1.0f};
  glm::mat4 proj{1.0f};
  glm::vec3 cameraPos{0.0f};  // world position the view was built from; used for fog and sorting

  // Gradient sky behind everything: horizon colour at eye level blending to
  // skyTop when looking up and skyBottom when looking down. skyBlend is the
  // sine of the elevation at which the top/bottom colour is fully reached.
  bool drawSky = true;
  glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
  glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
  glm::vec3 skyBottom{0.55f, 0.6f, 0.65f};
  float skyBlend = 0.4f;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};  // what shows where the sky is off and nothing is drawn

  // lightDir is the direction the light travels (sun to ground), need not be
  // normalised. Lit colour = color * (ambient + lightColor * max(0, N.-L)).
  glm::vec3 lightDir{-0.3f, -1.0f, -0.4f};
  glm::vec3 lightColor{0.8f, 0.8f, 0.75f};
  glm::vec3 ambient{0.35f, 0.38f, 0.42f};

  // Linear: no fog at fogStart, full fogColor at fogEnd (distance from the
  // camera). Exponential: factor 1 - exp(-fogDensity * distance).
  FogMode fogMode = FogMode::Linear;
  glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
  float fogStart = 50.0f;
  float fogEnd = 400.0f;
  float fogDensity = 0.005f;

  std::vector<DrawItem> items;
  std::vector<ParticleDraw> particles;
  bool operator==(const SceneDraw&) const = default;
};

// A screen-space quad, in pixels with y down from the top-left of the target.
struct UiQuad {
  glm::vec2 corners[4]{};  // top-left, top-right, bottom-right, bottom-left
  glm::vec2 uv0{0.0f};     // uv at the top-left corner; v = 0 is the first uploaded row
  glm::vec2 uv1{1.0f};     // uv at the bottom-right corner
  glm::vec4 color{1.0f};
  TextureHandle texture = 0;  // 0 = plain colour
  // The texture is a one-channel coverage map (font atlas): the quad shows
  // `color` with alpha multiplied by the texture's red channel.
  bool alphaTexture = false;
  // Scissor rect x0,y0,x1,y1 in the same pixels. All zero = no clipping; any
  // other rect clips, and one with no area hides the quad.
  glm::vec4 clip{0.0f};
  bool operator==(const UiQuad&) const = default;
};

// Drawn in order (painter's), alpha-blended, no depth.
struct UiDraw {
  std::vector<UiQuad> quads;
  bool operator==(const UiDraw&) const = default;
};

// Counts since the last beginFrame, for the frame overlay and tests.
struct FrameStats {
  uint32_t drawCalls = 0;
  uint32_t itemsSubmitted = 0;
  uint32_t itemsDrawn = 0;
  uint32_t itemsCulled = 0;   // outside the view frustum
  uint32_t itemsSkipped = 0;  // unknown mesh handle
  uint64_t triangles = 0;
  uint32_t particles = 0;
  uint32_t uiQuads = 0;
};

}  // namespace tr
