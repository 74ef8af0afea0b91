/*
 * Picks the fail reason from the active car's hit count each time the panel is enabled.
 */
#include "level/FailReasonLabel.h"

#include "level/GameManager.h"
#include "level/Player_Colliders.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(FailReasonLabel)

void FailReasonLabel::onEnable() {
  Text* t = gameObject().getComponent<Text>();
  if (!t) return;
  GameManager* gm = GameManager::Instance.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  auto* rules = car ? car->getComponent<Player_Colliders>() : nullptr;
  // Without a car or its hit rules there is no count to judge by, and the hits text is used.
  t->setText(!rules || rules->countedHits() >= 2 ? hitsText : rivalText);
}

}  // namespace tr
