// GLSL bodies (no #version line; see glslSource) for the scene: faceted
// meshes, the gradient sky and camera-facing particles.
#pragma once

namespace tr::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace tr::shaders
