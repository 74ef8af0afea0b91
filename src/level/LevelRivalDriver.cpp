/*
 * Moves the rival by setting its transform in each fixed step. start converts the lane to world
 * space, gives it to motion_ and sets the first pose. After the start delay, fixedUpdate lets
 * giveWay adjust the sidestep and speed, advances motion_ and calls place, which joins lane
 * position, sidestep and wheel angle into the new pose. giveWay runs before the advance so that a
 * lowered speed counts in the same step.
 */
#include "level/LevelRivalDriver.h"
#include "state/game_session.h"
#include "platform/core/game_object.h"

#include "level/GameManager.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace tr {
TR_REGISTER(LevelRivalDriver)

void LevelRivalDriver::reflect(TypeBuilder<LevelRivalDriver>& t) {
  t.field("points", &LevelRivalDriver::points)
      .field("startAlong", &LevelRivalDriver::startAlong)
      .field("cruiseSpeed", &LevelRivalDriver::cruiseSpeed)
      .field("cornerSpeed", &LevelRivalDriver::cornerSpeed)
      .field("acceleration", &LevelRivalDriver::acceleration)
      .field("startDelay", &LevelRivalDriver::startDelay)
      .field("lookAhead", &LevelRivalDriver::lookAhead)
      .field("clearance", &LevelRivalDriver::clearance)
      .field("sidestep", &LevelRivalDriver::sidestep);
}

void LevelRivalDriver::start() {
  std::vector<glm::vec3> world;
  GameObject* parent = gameObject().parent().get();
  // Converted once, so a parent that moves later does not carry the lane along.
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
  giveWay(dt);
  motion_.advance(dt);
  // Distance over radius gives radians, then degrees: 0.38 travelled turns the wheels by one
  // radian, about 57.3 degrees.
  wheelAngle_ += motion_.speed() * dt / 0.38f * 57.29578f;
  place();
}

void LevelRivalDriver::giveWay(float dt) {
  GameManager* gm = GameManager::Instance.get();
  GameObject* player = gm ? gm->activeCar().get() : nullptr;
  float wanted = 0;
  if (player && player->activeInHierarchy()) {
    Vec3 dir = motion_.direction();
    Vec3 fwd(dir.x, 0, dir.z);
    // A nearly vertical direction has no usable ground heading, and normalizing a zero vector
    // would give invalid numbers.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    Vec3 right = glm::cross(kUp, fwd);
    Vec3 to = player->transform().position() - transform().position();
    float ahead = glm::dot(to, fwd), side = glm::dot(to, right);
    // With the defaults, a player 10 ahead and 1 to the right gives wanted = -2.5, a move to the
    // left. The -2 holds the sidestep until the player is 2 behind.
    if (ahead > -2 && ahead < lookAhead && std::abs(side) < clearance) {
      // Over to the side away from the player's car (to the right when it
      // is dead ahead).
      wanted = (side > 0 ? -1.f : 1.f) * sidestep;
      // Close behind and not yet clear: hold back to the player's speed.
      if (ahead > 0 && ahead < 6 && std::abs(side) < clearance * 0.7f) {
        auto* body = player->getComponent<RigidBody>();
        float theirs = body ? std::max(0.f, glm::dot(body->velocity(), fwd)) : 0.f;
        // min never speeds the rival up: a player at 10 caps it at 9, and one coming towards it
        // counts as 0.
        motion_.setSpeed(std::min(motion_.speed(), theirs * 0.9f));
      }
    }
  }
  float rate = 2.5f * dt;  // metres per second of sidestep
  // With a step of 0.02 s the offset changes by at most 0.05, so a full 2.5 takes about a second,
  // and so does the return to the lane.
  offset_ += std::clamp(wanted - offset_, -rate, rate);
}

void LevelRivalDriver::place() {
  Vec3 dir = motion_.direction();
  Vec3 flatDir(dir.x, 0, dir.z);
  Vec3 right = glm::length(flatDir) > 1e-4f ? glm::cross(kUp, glm::normalize(flatDir)) : Vec3(0);
  Vec3 pos = motion_.position() + right * offset_;
  transform().setPosition(pos);
  transform().lookAt(pos + dir);
  for (const ObjectRef& w : wheels_)
    if (GameObject* o = w.get()) o->transform().setLocalEulerAngles({wheelAngle_, 0, 0});
}

}  // namespace tr
