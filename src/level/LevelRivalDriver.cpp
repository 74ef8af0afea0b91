#include "level/LevelRivalDriver.h"
#include "state/game_session.h"
#include "platform/core/game_object.h"

#include "level/GameManager.h"
#include "platform/core/time.h"

namespace tr {
TR_REGISTER(LevelRivalDriver)

void LevelRivalDriver::reflect(TypeBuilder<LevelRivalDriver>& t) {
  t.field("points", &LevelRivalDriver::points)
      .field("startAlong", &LevelRivalDriver::startAlong)
      .field("cruiseSpeed", &LevelRivalDriver::cruiseSpeed)
      .field("cornerSpeed", &LevelRivalDriver::cornerSpeed)
      .field("acceleration", &LevelRivalDriver::acceleration)
      .field("startDelay", &LevelRivalDriver::startDelay);
}

void LevelRivalDriver::start() {
  std::vector<glm::vec3> world;
  GameObject* parent = gameObject().parent().get();
  for (const Vec3& p : points) world.push_back(parent ? parent->transform().transformPoint(p) : p);
  motion_ = RouteMotion(std::move(world), {cruiseSpeed, cornerSpeed, acceleration, 4.f});
  motion_.setDistance(startAlong);
  if (GameObject* body = gameObject().findChild("Body"))
    if (GameObject* w = body->findChild("Wheels"))
      for (const ObjectRef& c : w->children()) wheels_.push_back(c);
  place();
}

void LevelRivalDriver::fixedUpdate() {
  float dt = Time::current()->fixedDeltaTime();
  clock_ += dt;
  if (clock_ < startDelay || motion_.finished()) return;
  GameManager* gm = GameManager::Instance.get();
  if (GameSession::current().levelComplete) return;  // the player won: the race is over
  if (gm && gm->LevelPasuePanel && gm->LevelPasuePanel->activeSelf()) return;
  motion_.advance(dt);
  wheelAngle_ += motion_.speed() * dt / 0.38f * 57.29578f;
  place();
}

void LevelRivalDriver::place() {
  Vec3 pos = motion_.position();
  Vec3 dir = motion_.direction();
  transform().setPosition(pos);
  transform().lookAt(pos + dir);
  for (const ObjectRef& w : wheels_)
    if (GameObject* o = w.get()) o->transform().setLocalEulerAngles({wheelAngle_, 0, 0});
}

}  // namespace tr
