// A perspective camera. It renders to the screen, or into an off-screen
// target of a given size (with a depth buffer) whose pixels can be read
// back. Cameras draw in order of depth; components on the camera's object
// get onPostRender after it drew.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Texture;

// An off-screen target; the renderer owns the GPU side.
class RenderTarget {
 public:
  RenderTarget(int w, int h, int depthBits) : width(w), height(h), depthBits(depthBits) {}
  int width, height, depthBits;
  uint32_t gpuHandle = 0;
  // Pixels of the last render (filled by readPixels).
  bool readPixels(Texture& into, int x, int y, int w, int h) const;
};

class Camera : public Component {
 public:
  TR_COMPONENT(Camera)
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;  // higher draws later (on top)
  Color backgroundColor{0.3f, 0.5f, 0.8f, 1};
  bool clearToSky = true;
  Vec4 viewportRect{0, 0, 1, 1};  // normalised x, y, w, h
  std::shared_ptr<RenderTarget> targetTexture;

  // The enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  static void reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearToSky", &Camera::clearToSky)
        .field("viewportRect", &Camera::viewportRect);
  }
};

}  // namespace tr
