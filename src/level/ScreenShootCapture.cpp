/*
 * Takes the picture in two stages joined by a pending flag. The request gives the camera an
 * off-screen target and raises the flag; the post-render callback then lowers it, copies the
 * pixels out and detaches the target. The camera must be found in awake, before start makes the
 * request.
 */
#include "level/ScreenShootCapture.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(ScreenShootCapture)

void ScreenShootCapture::awake() { myCamera = gameObject().getComponent<Camera>(); }

void ScreenShootCapture::start() { TakeScreenShot(1000, 1000); }

void ScreenShootCapture::TakeScreenShot(int width, int height) {
  if (!myCamera) {
    logError("needs a Camera on its object; no picture is taken");
    return;
  }
  if (width <= 0 || height <= 0) {
    logError("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be taken");
    return;
  }
  myCamera->targetTexture = std::make_shared<RenderTarget>(width, height, kDepthBits);
  takeScreenShotOnNexFrame = true;
}

void ScreenShootCapture::onPostRender() {
  if (!takeScreenShotOnNexFrame) return;
  // Lowered before the checks, so a failed capture is logged once and not tried again after every
  // render.
  takeScreenShotOnNexFrame = false;
  if (!myCamera || !myCamera->targetTexture) {
    logError("the camera lost its off-screen target before the picture was taken");
    return;
  }
  std::shared_ptr<RenderTarget> target = myCamera->targetTexture;
  const int w = target->width, h = target->height;

  Texture rendered(w, h);
  std::vector<uint8_t> png;
  std::string error;
  auto shown = std::make_shared<Texture>(w, h);
  shown->name = "ScreenShot";
  // The steps run in order and the first failure ends the chain. Each outcome still reaches the
  // reset below, so the camera does not stay off screen.
  if (!target->readPixels(rendered, 0, 0, w, h)) {
    logError("could not read the camera's off-screen picture");
  } else if (!rendered.encodePng(png, &error) || !shown->loadImage(png, &error)) {
    logError("could not turn the picture into a texture: " + error);
  } else if (!targetImg) {
    logError("has no targetImg to show the picture in");
  } else {
    shown->changed();
    targetImg->texture = shown;
  }

  // The temporary target goes; the camera draws to the screen again.
  myCamera->targetTexture.reset();
}

}  // namespace tr
