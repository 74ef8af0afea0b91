#include "level/EnemyCar.h"
#include "platform/core/game_object.h"

#include "level/GameManager.h"
#include "state/game_session.h"

namespace tr {
TR_REGISTER(EnemyCar)

void EnemyCar::onTriggerEnter(const Contact& c) {
  if (c.otherTag != "Finish_Point") return;
  // First over the line loses the player the race; after the player's own
  // finish it is only the panel (the rivals stop then anyway).
  if (!GameSession::current().levelComplete) GameSession::current().raceLost = true;
  if (GameManager* gm = GameManager::Instance.get())
    gm->LevelFail();
  else
    logError("no live GameManager");
}

}  // namespace tr
