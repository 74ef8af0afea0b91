// A checkpoint (a trigger volume): when the player's car enters it, its own
// marker goes, the finish it guards appears and the notification shows.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class PointsActive : public Component {
 public:
  TR_COMPONENT(PointsActive)
  ObjectRef Point1;       // the checkpoint's own marker
  ObjectRef FinishPoint;  // the finish it reveals

  void onTriggerEnter(const Contact& c) override;
  static void reflect(TypeBuilder<PointsActive>& t);
};

}  // namespace tr
