// Builds the draw list of one camera's view from the scene's components:
// active mesh renderers, the first enabled light, the sky and fog of
// RenderSettings, and live particles. Uploads what it needs through the
// GPU cache on the way.
#pragma once
#include "platform/gfx/draw_lists.h"

namespace tr {

class Camera;
class GpuResources;
class World;

// aspect: width / height of the area the camera draws into.
void collectScene(const World& world, const Camera& camera, float aspect, GpuResources& gpu, SceneDraw& out);

}  // namespace tr
