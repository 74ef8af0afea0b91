// Brings the rewarded-video manager's grants into a scene: while enabled it
// listens to AdKitEvents::rewardEarned and, after each grant of a kind it
// accepts, runs its own OnRewardGranted, whose calls are bound in this
// scene (the level binds Rewarded of GameManager here, so "skip", "double"
// and "time" take effect after a watched video).
//
// rewardKind empty accepts every kind; otherwise only a grant of that kind.
// The listener is removed when disabled, so a scene reload never leaves a
// second one behind.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace tr {

class RewardGrantListener : public Component {
 public:
  TR_COMPONENT(RewardGrantListener)

  std::string rewardKind;
  Event OnRewardGranted;

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<RewardGrantListener>& t) {
    t.field("rewardKind", &RewardGrantListener::rewardKind)
        .field("OnRewardGranted", &RewardGrantListener::OnRewardGranted);
  }

 private:
  void granted(const std::string& kind);
  int listener_ = 0;  // on AdKitEvents::rewardEarned, while enabled
};

}  // namespace tr
