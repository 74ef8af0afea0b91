/*
 * Subscribes on enable and unsubscribes on disable with the id kept in listener_, passing accepted
 * grants to the scene's event.
 */
#include "ads/rewarded/RewardGrantListener.h"

#include "ads/core/AdKitEvents.h"

namespace tr {
TR_REGISTER(RewardGrantListener)

void RewardGrantListener::onEnable() {
  listener_ = AdKitEvents::current().rewardEarned.add(this, [this](const std::string& kind) { granted(kind); });
}

void RewardGrantListener::onDisable() {
  AdKitEvents::current().rewardEarned.remove(listener_);
  listener_ = 0;
}

void RewardGrantListener::granted(const std::string& kind) {
  // With rewardKind "skip", a "double" grant ends here.
  if (!rewardKind.empty() && kind != rewardKind) return;
  OnRewardGranted.invoke();
}

}  // namespace tr
