#include "level/EnemyCar.h"
#include "platform/core/game_object.h"

#include "level/GameManager.h"

namespace tr {
TR_REGISTER(EnemyCar)

void EnemyCar::onTriggerEnter(const Contact& c) {
  if (c.otherTag != "Finish_Point") return;
  if (GameManager* gm = GameManager::Instance.get())
    gm->LevelFail();
  else
    logError("no live GameManager");
}

}  // namespace tr
