// The dozen-video offer: 18 video steps taken in order. The current step
// lives in watchedVideos and in "WatchedVideos"; only the button of the
// current step is interactable. DozenReward advances one step; the last
// step closes the offer, so the next first run starts again at step 0.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;

class DozenVideoManager : public Component {
 public:
  TR_COMPONENT(DozenVideoManager)

  static constexpr int32_t kSteps = 18;

  // The live offer; recorded at creation, not persisted.
  static inline SingleInstance<DozenVideoManager> Instance;
  // One button per step, indices 0 to 17, in step order.
  std::vector<Ref<Button>> rewardedVideoButtons;

  void DozenReward();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<DozenVideoManager>& t);

 private:
  void ActivateButton();
  void UpdateVideos();
  void OfferIsClosed();
};

}  // namespace tr
