#include "ads/rewarded/RewardedVideoButton.h"

#include "ads/rewarded/RewardedVideoController.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "platform/core/game_object.h"
#include "platform/core/show.h"
#include "platform/ui/button.h"

namespace tr {
TR_REGISTER(RewardedVideoButton)

namespace {
constexpr float kNoticeSeconds = 1.5f;  // real time

// The notice shows for a moment, in real time (a video may have stopped the
// game's clock).
Routine showBriefly(ObjectRef notice) {
  setShown(notice, true);
  co_await waitRealSeconds(kNoticeSeconds);
  setShown(notice, false);
}
}  // namespace

bool RewardedVideoButton::videoReady() const {
  if (throughController) {
    RewardedVideoController* c = RewardedVideoController::Instance.get();
    return c && c->IsVideoReady();
  }
  RewardedVideoManager* m = RewardedVideoManager::Instance.get();
  return m && m->IsVideoReady();
}

void RewardedVideoButton::start() {
  Button* b = gameObject().getComponent<Button>();
  if (!b) {
    logError("no Button on this object");
    return;
  }
  normal_ = b->normalColor;
  Ref<RewardedVideoButton> self(this);
  b->onClick.addListener([self] {
    if (RewardedVideoButton* r = self.get()) r->pressed();
  });
  refresh();
}

void RewardedVideoButton::update() { refresh(); }

void RewardedVideoButton::refresh() {
  ready_ = videoReady();
  if (Button* b = gameObject().getComponent<Button>()) b->normalColor = ready_ ? normal_ : dimmedColor;
}

void RewardedVideoButton::pressed() {
  // The state the player saw when pressing: the press itself may have
  // taken the ready video.
  if (ready_) return;
  if (notice) startRoutine(showBriefly(notice));
}

}  // namespace tr
