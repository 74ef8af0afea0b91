#include "level/CompleteRewardLabel.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(CompleteRewardLabel)

void CompleteRewardLabel::update() {
  Text* t = gameObject().getComponent<Text>();
  if (!t) return;
  int reward = Prefs::getInt(keys::ThisReward);
  int currency = Prefs::getInt(keys::Currency);
  if (paidAtShow_ < 0) paidAtShow_ = currency;
  // The double reward adds the same reward once more.
  bool doubled = reward > 0 && currency >= paidAtShow_ + reward;
  t->setText("REWARD  +" + std::to_string(doubled ? reward * 2 : reward) + (doubled ? "  (2X)" : ""));
}

}  // namespace tr
