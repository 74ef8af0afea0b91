// A one-frame picture of its camera's view, shown in a UI raw image: when
// it first runs, the camera renders one frame of 1000 × 1000 pixels into an
// off-screen target; after that render the pixels go through a PNG image
// into a new texture on `targetImg`, and the camera renders to the screen
// again. Nothing is written to storage. Sits on an object with a Camera;
// without a renderer (headless runs) no render happens and the capture
// stays pending until one does.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Camera;
class RawImage;

class ScreenShootCapture : public Component {
 public:
  TR_COMPONENT(ScreenShootCapture)

  static constexpr int kDepthBits = 24;

  Ref<RawImage> targetImg;  // shows the picture
  Ref<Camera> myCamera;     // the camera on this object, found when created

  void awake() override;
  void start() override;
  // Makes the camera's next render go into a temporary width × height
  // target; the picture is taken right after that render.
  void TakeScreenShot(int width, int height);
  void onPostRender() override;

  bool capturePending() const { return takeScreenShotOnNexFrame; }

  static void reflect(TypeBuilder<ScreenShootCapture>& t) {
    t.field("targetImg", &ScreenShootCapture::targetImg).field("myCamera", &ScreenShootCapture::myCamera);
  }

 private:
  bool takeScreenShotOnNexFrame = false;
};

}  // namespace tr
