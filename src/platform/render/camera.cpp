/*
 * Finds the main camera, builds the view and projection matrices, and passes pixel reads to the
 * current render bridge. With no world there is no main camera, and with no bridge a read returns
 * false.
 */
#include "platform/render/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_bridge.h"
#include "platform/render/texture.h"

namespace tr {
TR_REGISTER(Camera)

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : w->findObjectsOfType<Camera>()) {
    // A camera with a target texture is passed over even when it carries the tag.
    if (!c->isActiveAndEnabled() || c->targetTexture) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Mat4 Camera::viewMatrix() const {
  // Objects look along +z; GL looks along -z: mirror z after the inverse.
  Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // For an unrotated camera at the origin, a point at z = 5 ends at z = -5, in front for GL.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

bool RenderTarget::readPixels(Texture& into, int x, int y, int w, int h) const {
  auto* b = RenderBridge::current();
  return b ? b->readTarget(*this, into, x, y, w, h) : false;
}

}  // namespace tr
