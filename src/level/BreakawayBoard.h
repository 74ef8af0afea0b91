// A roadside board that gives way (the chevron boards at the corners): its
// collider is a trigger, so nothing stops, lifts or tips a car that runs
// wide into it; the first body that enters (a car, the player's or a
// rival's) knocks it over: it tips away from that body about its foot over
// `fallSeconds` and stays down. It is no hit: it carries no tag.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace tr {

class BreakawayBoard : public Component {
 public:
  TR_COMPONENT(BreakawayBoard)
  float fallSeconds = 0.35f;

  bool knockedOver() const { return fallen_ >= 0; }

  void onTriggerEnter(const Contact& c) override;
  void update() override;
  static void reflect(TypeBuilder<BreakawayBoard>& t) { t.field("fallSeconds", &BreakawayBoard::fallSeconds); }

 private:
  Quat upright_{1, 0, 0, 0};
  float towardFront_ = 1;  // +1: the top falls toward the board's +z
  float fallen_ = -1;      // seconds since it was struck, -1 = standing
};

}  // namespace tr
