#include "ads/rewarded/RewardGrantListener.h"

#include "ads/rewarded/RewardedVideoManager.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(RewardGrantListener)

void RewardGrantListener::onEnable() {
  RewardedVideoManager* m = RewardedVideoManager::Instance.get();
  if (!m) {
    logDebug("no rewarded-video manager is live; video rewards will not reach this scene");
    return;
  }
  Ref<RewardGrantListener> self(this);
  manager_ = m->handleId();
  listener_ = m->OnRewardGranted.addListener([self] {
    if (RewardGrantListener* l = self.get()) l->granted(Prefs::getString(keys::Reward));
  });
}

void RewardGrantListener::onDisable() {
  if (auto* m = Ref<RewardedVideoManager>::fromId(manager_).get()) m->OnRewardGranted.removeListener(listener_);
  manager_ = {};
  listener_ = 0;
}

void RewardGrantListener::granted(const std::string& kind) {
  if (!rewardKind.empty() && kind != rewardKind) return;
  OnRewardGranted.invoke();
}

}  // namespace tr
