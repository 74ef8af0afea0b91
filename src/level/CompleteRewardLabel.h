// The complete panel's reward line: shows the level reward that was paid
// ("ThisReward", added to "Currency" when the panel opens) on the text of
// its own object, refreshed while the panel shows (a double reward pays it
// again and says so).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class CompleteRewardLabel : public Component {
 public:
  TR_COMPONENT(CompleteRewardLabel)
  void onEnable() override { paidAtShow_ = -1; }
  void update() override;
  static void reflect(TypeBuilder<CompleteRewardLabel>&) {}

 private:
  int paidAtShow_ = -1;  // "Currency" when the reward line first read it
};

}  // namespace tr
