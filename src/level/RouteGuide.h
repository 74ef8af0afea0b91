// Shows the player the way: a HUD arrow that points along the level's
// route a little ahead of the car (turned relative to the car's heading),
// and the distance left to the finish along the route, in metres. Near the
// finish, and past it (a car that went round the gate into the road's
// closed end), the arrow points at the finish itself and the distance is
// at least the way back to it: never "0 m" away from the finish.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelLayout;
class Text;

class RouteGuide : public Component {
 public:
  TR_COMPONENT(RouteGuide)
  Ref<LevelLayout> layout;
  ObjectRef arrow;        // a UI object turned to point the way (up = straight ahead)
  Ref<Text> distanceLabel;
  float lookAhead = 14;   // metres along the route the arrow aims at
  float offRouteMetres = 20;  // further from the route than this, the car's place on it holds
  float onRouteMetres = 6;    // ... unless it is this near another part of the route

  // Metres along the route: where the car is, where the finish is.
  float carAlong() const { return carAlong_; }
  float finishAlong() const { return finishAlong_; }
  float metresLeft() const;
  // The arrow's turn, degrees; > 0 turns it anticlockwise (the way is to the left).
  float arrowDegrees() const { return arrowDegrees_; }

  void update() override;
  static void reflect(TypeBuilder<RouteGuide>& t);

 private:
  // The distance along the route of the route's point nearest to p, from
  // segment `from` on (all segments when from = 0 and wide).
  float project(Vec3 p, size_t from, size_t to, size_t* segment) const;
  Vec3 pointAt(float along) const;
  float toFinish(Vec3 car) const;
  void prepare();
  bool prepared_ = false;
  std::vector<float> cumulative_;  // distance along the route at each point
  size_t segment_ = 0;
  float carAlong_ = 0, finishAlong_ = 0, arrowDegrees_ = 0;
  Vec3 finishPoint_{0};
  float metresLeft_ = 0;
};

}  // namespace tr
