/*
 * Polls the manager each frame, because the double can be paid while the panel is already showing.
 */
#include "level/CompleteRewardLabel.h"

#include <string>

#include "level/GameManager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(CompleteRewardLabel)

void CompleteRewardLabel::update() {
  GameManager* gm = GameManager::Instance.get();
  int64_t reward = gm ? gm->levelRewardPaid() : 0;
  int64_t doubled = gm ? gm->doubleRewardPaid() : 0;
  if (Button* b = doubleButton.get()) b->setInteractable(reward > 0 && doubled == 0);
  Text* t = gameObject().getComponent<Text>();
  // Until a reward is paid the text keeps what it had.
  if (!t || reward <= 0) return;
  // A reward of 500 with 500 doubled reads "REWARD  +1000  (2X)".
  t->setText("REWARD  +" + std::to_string(reward + doubled) + (doubled > 0 ? "  (2X)" : ""));
}

}  // namespace tr
