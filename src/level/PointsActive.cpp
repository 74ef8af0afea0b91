/*
 * Reacts only to an object tagged "Player"; a contact without an object is ignored. The marker,
 * the finish and the notification are handled independently, so an unset reference or absent
 * GameManager does not stop the other steps.
 */
#include "level/PointsActive.h"
#include "platform/core/game_object.h"

#include "level/GameManager.h"

namespace tr {
TR_REGISTER(PointsActive)

void PointsActive::reflect(TypeBuilder<PointsActive>& t) {
  t.field("Point1", &PointsActive::Point1).field("FinishPoint", &PointsActive::FinishPoint);
}

void PointsActive::onTriggerEnter(const Contact& c) {
  if (!c.otherObject || !c.otherObject->compareTag("Player")) return;
  if (GameObject* p = Point1.get()) p->setActive(false);
  if (GameObject* f = FinishPoint.get())
    f->setActive(true);
  else
    logError("FinishPoint is not set");
  if (GameManager* gm = GameManager::Instance.get())
    gm->NotifactionEnabled();
  else
    logError("no live GameManager");
}

}  // namespace tr
