// The race's rivals on the real level scene with physics: a rival coming
// up behind the player's car steers round it instead of shoving it.
#include <gtest/gtest.h>

#include <algorithm>

#include "driving_fixture.h"
#include "level/LevelRivalDriver.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

namespace tr::test {
namespace {

class Rivals : public DrivingLevel {};

TEST_F(Rivals, ARivalSteersRoundThePlayersCarStandingInItsLane) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(3, 1));
  std::vector<LevelRivalDriver*> rivals = t.world().findObjectsOfType<LevelRivalDriver>();
  ASSERT_FALSE(rivals.empty());
  LevelRivalDriver* rival = rivals.front();
  // The player's car stands in the rival's lane, 25 m on, facing along it.
  const RouteMotion& m = rival->motion();
  float along = m.distance() + 25;
  Vec3 spot = m.at(along), ahead = m.at(along + 2);
  auto* body = car->getComponent<RigidBody>();
  body->moveTo(spot, glm::quatLookAtLH(glm::normalize(Vec3(ahead.x - spot.x, 0, ahead.z - spot.z)), kUp));
  body->setVelocity(Vec3(0));
  frames(10);
  Vec3 placed = car->transform().position();
  float nearest = 1e9f;
  bool passed = false;
  for (int i = 0; i < 600 && !passed; ++i) {
    frames(1);
    Vec3 d = rival->transform().position() - car->transform().position();
    nearest = std::min(nearest, glm::length(Vec3(d.x, 0, d.z)));
    passed = rival->motion().distance() > along + 8;
  }
  EXPECT_TRUE(passed) << "the rival gets by";
  EXPECT_GT(nearest, 2.0f) << "metres between the two cars' centres at the closest";
  EXPECT_LT(glm::length(car->transform().position() - placed), 0.5f) << "the player's car is not shoved";
}

}  // namespace
}  // namespace tr::test
