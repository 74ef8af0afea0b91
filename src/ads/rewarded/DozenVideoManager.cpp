#include "ads/rewarded/DozenVideoManager.h"
#include "platform/core/instance_reset.h"

#include <string>

#include "ads/core/AdKitEvents.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(DozenVideoManager)

TR_RESET_ON_ENGINE_START(DozenVideoManager) {
  DozenVideoManager::Instance.reset();
  DozenVideoManager::watchedVideos = 0;
}

void DozenVideoManager::reflect(TypeBuilder<DozenVideoManager>& t) {
  t.field("rewardedVideoButtons", &DozenVideoManager::rewardedVideoButtons)
      .field("stepRewards", &DozenVideoManager::stepRewards)
      .op("DozenReward", &DozenVideoManager::DozenReward);
}

void DozenVideoManager::awake() { Instance = this; }

void DozenVideoManager::onDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void DozenVideoManager::start() {
  watchedVideos = Prefs::getInt(keys::WatchedVideos);
  ActivateButton();
}

void DozenVideoManager::ActivateButton() {
  for (auto& b : rewardedVideoButtons)
    if (Button* button = b.get()) button->setInteractable(false);
  if (watchedVideos < 0 || size_t(watchedVideos) >= rewardedVideoButtons.size()) {
    logWarning("no button for step " + std::to_string(watchedVideos));
    return;
  }
  if (Button* button = rewardedVideoButtons[size_t(watchedVideos)].get()) button->setInteractable(true);
}

void DozenVideoManager::DozenReward() {
  if (watchedVideos >= 0 && watchedVideos < kSteps) {
    int32_t coins = size_t(watchedVideos) < stepRewards.size() ? stepRewards[size_t(watchedVideos)] : 0;
    if (coins > 0) AdKitEvents::current().offerStepEarned.raise(OfferStepEarned{watchedVideos, coins});
  }
  if (watchedVideos >= 0 && watchedVideos < kSteps - 1)
    UpdateVideos();
  else if (watchedVideos == kSteps - 1)
    OfferIsClosed();
}

void DozenVideoManager::UpdateVideos() {
  ++watchedVideos;
  Prefs::setInt(keys::WatchedVideos, watchedVideos);
  ActivateButton();
}

void DozenVideoManager::OfferIsClosed() { Prefs::setInt(keys::WatchedVideos, 0); }

}  // namespace tr
