/*
 * Holds the GLSL text for three pairs of stages: lit instanced meshes, a gradient sky drawn as one
 * triangle, and particles whose corners come from gl_VertexID. Each vertex stage hands its results
 * to the fragment stage by matching out and in names, so a rename has to be made on both sides.
 * The mesh and particle fragment stages take their fog function from one macro, pasted in front of
 * the body by string literal joining. The mesh stage uses uToLight as given, so it has to arrive
 * with unit length.
 */
#include "platform/gfx/scene_shaders.h"

namespace tr::shaders {

// Instance attributes follow InstanceData (draw_batcher.h); a mat4 input takes
// four locations and a mat3 three.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float iUnlit;

uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

out vec3 vWorldPos;
out vec4 vColor;
out vec2 vUv;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  // Normals are per face, so lighting here is exact for a directional light
  // and cheaper than per pixel.
  vec3 n = normalize(iNormalMatrix * aNormal);
  vec3 light = uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
  light = mix(light, vec3(1.0), iUnlit);
  vColor = vec4(iColor.rgb * light, iColor.a);
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Fog is per pixel: ground triangles are long, and per-vertex distance would
// band visibly across them.
#define TR_FOG_GLSL                                                        \
  "uniform vec3 uCameraPos;\n"                                             \
  "uniform vec3 uFogColor;\n"                                              \
  "uniform int uFogMode;\n"                                                \
  "uniform vec3 uFogParams;\n" /* start, 1 / (end - start), density */    \
  "float fogAmount(vec3 worldPos) {\n"                                     \
  "  float d = length(worldPos - uCameraPos);\n"                           \
  "  if (uFogMode == 1) return clamp((d - uFogParams.x) * uFogParams.y, 0.0, 1.0);\n" \
  "  if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * d);\n"            \
  "  return 0.0;\n"                                                        \
  "}\n"

// The fog text comes first because GLSL needs fogAmount declared before main calls it. With linear
// fog from 10 to 30, uFogParams.y is 0.05 and a point 20 away gets (20 - 10) * 0.05 = 0.5. Only
// rgb is mixed, so fog never changes how see-through a surface is.
const char* const kMeshFragment = TR_FOG_GLSL R"(
uniform sampler2D uTexture;
in vec3 vWorldPos;
in vec4 vColor;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  fragColor = vec4(mix(c.rgb, uFogColor, fogAmount(vWorldPos)), c.a);
}
)";

// One triangle covering the viewport, at the far plane so opaque geometry
// drawn before it hides it.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uBlend;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float t = clamp(abs(dir.y) / uBlend, 0.0, 1.0);
  t = t * (2.0 - t);
  vec3 c = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, t);
  fragColor = vec4(c, 1.0);
}
)";

// Both attributes must hold still over the four vertices, so they have to advance per instance.
// iCenterSize.w is the full edge length; it is halved because corners reach one unit to either
// side of the centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iCenterSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorldPos;
out vec4 vColor;

void main() {
  // Four corners as a triangle strip: (-1,-1) (1,-1) (-1,1) (1,1).
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  float half_size = 0.5 * iCenterSize.w;
  vec3 world = iCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * half_size;
  vWorldPos = world;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Uses the same fog as the meshes, so a particle fades like the geometry beside it.
const char* const kParticleFragment = TR_FOG_GLSL R"(
in vec3 vWorldPos;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vec4(mix(vColor.rgb, uFogColor, fogAmount(vWorldPos)), vColor.a);
}
)";

#undef TR_FOG_GLSL

}  // namespace tr::shaders
