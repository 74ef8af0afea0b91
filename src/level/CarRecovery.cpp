#include "level/CarRecovery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "level/PlayerCarInput.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "state/game_session.h"

namespace tr {
TR_REGISTER(CarRecovery)

void CarRecovery::reflect(TypeBuilder<CarRecovery>& t) {
  t.field("layout", &CarRecovery::layout)
      .field("fallDepth", &CarRecovery::fallDepth)
      .field("passRadius", &CarRecovery::passRadius)
      .field("stuckHint", &CarRecovery::stuckHint)
      .field("stuckSeconds", &CarRecovery::stuckSeconds)
      .field("finishClearance", &CarRecovery::finishClearance)
      .op("Recover", &CarRecovery::Recover);
}

void CarRecovery::Recover() {
  GameManager* gm = GameManager::Instance.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  if (!car || !car->activeInHierarchy() || GameSession::current().levelComplete || GameSession::current().levelFail) return;
  if (!layout || layout->route().empty()) {
    // No route to go back to: at least stand the car on its wheels.
    if (auto* v = car->getComponent<VehicleController>()) v->recover();
    return;
  }
  putBack(*car);
  stuckPlace_ = car->transform().position();
  stuckFor_ = 0;
  showHint(false);
}

void CarRecovery::showHint(bool shown) {
  if (GameObject* h = stuckHint.get(); h && h->activeSelf() != shown) h->setActive(shown);
}

void CarRecovery::watchStuck(GameObject& car, float dt) {
  Vec3 p = car.transform().position();
  bool flipped = (car.transform().rotation() * kUp).y < 0.3f;
  bool trying = PlayerCarInput::askedThrottle() != 0;
  bool shown = stuckFor_ >= stuckSeconds;
  if (glm::length(p - stuckPlace_) > 1.5f || GameSession::current().levelComplete || GameSession::current().levelFail) {
    stuckPlace_ = p;
    stuckFor_ = 0;
  } else if (!trying && !flipped) {
    // Letting go of the gas is no way out: once up, the hint stays until
    // the car moves on (a thumb lifted off the pedal to tap it must find it).
    if (!shown) stuckFor_ = 0;
  } else {
    stuckFor_ += dt;
  }
  showHint(stuckFor_ >= stuckSeconds);
}

void CarRecovery::fixedUpdate() {
  LevelLayout* l = layout.get();
  GameManager* gm = GameManager::Instance.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  if (!car || !car->activeInHierarchy()) return;
  watchStuck(*car, Time::current() ? Time::current()->fixedDeltaTime() : 0.02f);
  if (!l || l->route().empty()) return;
  const std::vector<Vec3>& route = l->route();
  Vec3 p = car->transform().position();
  // Passing: the furthest of the next few points the car is near (so a
  // loop that comes back near an early point does not set it back).
  for (size_t k = lastPassed_; k < std::min(route.size(), lastPassed_ + 6); ++k) {
    Vec2 d(route[k].x - p.x, route[k].z - p.z);
    if (glm::length(d) <= passRadius && std::abs(route[k].y - p.y) < 3) lastPassed_ = k;
  }
  float lowest = route[0].y;
  for (const Vec3& r : route) lowest = std::min(lowest, r.y);
  if (p.y < lowest - fallDepth) {
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    logWarning(std::string("the car fell out of the world at ") + where + "; put back at route point " +
               std::to_string(lastPassed_));
    putBack(*car);
  }
}

size_t CarRecovery::lastPutBackPoint(const std::vector<Vec3>& route) const {
  const Vec3* finish = layout ? layout->finishPoint() : nullptr;
  if (!finish || route.empty()) return route.empty() ? 0 : route.size() - 1;
  auto flatDistance = [&](const Vec3& a) { return glm::length(Vec2(a.x - finish->x, a.z - finish->z)); };
  // The route runs on past the line: cut it at the point nearest the line.
  size_t atLine = 0;
  for (size_t k = 1; k < route.size(); ++k)
    if (flatDistance(route[k]) < flatDistance(route[atLine])) atLine = k;
  for (size_t k = atLine + 1; k-- > 0;)
    if (flatDistance(route[k]) >= finishClearance) return k;
  return 0;
}

void CarRecovery::putBack(GameObject& car) {
  const std::vector<Vec3>& route = layout->route();
  size_t k = std::min({lastPassed_, route.size() - 1, lastPutBackPoint(route)});
  Vec3 at = route[k];
  Vec3 ahead = k + 1 < route.size() ? route[k + 1] : at + (k > 0 ? at - route[k - 1] : kForward);
  Vec3 dir(ahead.x - at.x, 0, ahead.z - at.z);
  if (glm::length(dir) < 1e-3f) dir = kForward;
  Quat q = glm::quatLookAtLH(glm::normalize(dir), kUp);  // +z along the route
  ++recoveries_;
  stuckFor_ = 0;
  stuckPlace_ = at;
  showHint(false);
  Vec3 spot = at + Vec3(0, 0.05f, 0);
  if (auto* body = car.getComponent<RigidBody>()) {
    body->moveTo(spot, q);
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
  } else {
    car.transform().setPositionAndRotation(spot, q);
  }
}

}  // namespace tr
