// How the car answers a player at the speeds a player drives, measured on
// the real level scene with physics: full steering turns it tightly enough
// for a corner of the road grid without spinning it, it stops turning soon
// after the key is let go, and lifting off the gas slows it to a stop
// instead of letting it roll on past the corner.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "level/GameManager.h"
#include "level/RouteGuide.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "driving_fixture.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

float headingDegrees(const GameObject& o) {
  Vec3 f = o.transform().forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

float turnBetween(float from, float to) {
  float d = to - from;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return std::abs(d);
}

class DriveFeel : public DrivingLevel {
 protected:
  void SetUp() override {
    DrivingLevel::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
  }
  // Flat open grass, whatever the road's layout: near the west edge of the
  // level's grass picture, where no road, sign or scenery stands, facing +z.
  void placeOnOpenGrass() {
    GameObject* ground = nullptr;
    for (GameObject* root : t.world().allRoots())
      root->visit([&](GameObject& o) {
        if (!ground && o.name() == "Ground" && o.activeInHierarchy() && o.getComponent<MeshRenderer>()) ground = &o;
      });
    ASSERT_NE(ground, nullptr);
    const auto& mesh = ground->getComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    Vec3 at = ground->transform().position();
    Vec3 spot(at.x + mesh->boundsMin.x + 18, at.y, at.z + (mesh->boundsMin.z + mesh->boundsMax.z) * 0.5f);
    auto* body = car->getComponent<RigidBody>();
    body->moveTo(spot, glm::quatLookAtLH(Vec3(0, 0, 1), Vec3(0, 1, 0)));
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
    t.frames(25);
  }
};

TEST_F(DriveFeel, FullSteeringTakesARightAngleInAboutTwoSecondsAndStopsWhenLetGo) {
  ASSERT_NO_FATAL_FAILURE(placeOnOpenGrass());
  Input::setAxis("Vertical", 1);
  t.frames(75);  // 1.5 s of gas: the speed a driver reaches a first corner at
  ASSERT_GT(vc->currentSpeed(), 5.f);
  float before = headingDegrees(*car);
  Input::setAxis("Horizontal", -1);  // toward the picture's edge, away from the road
  t.frames(50);
  float turned = turnBetween(before, headingDegrees(*car));
  EXPECT_GT(turned, 45.f) << "a second of full lock at " << vc->currentSpeed() << " m/s";
  EXPECT_LT(turned, 100.f) << "no spin";
  float atRelease = headingDegrees(*car);
  Input::setAxis("Horizontal", 0);
  t.frames(50);
  EXPECT_LT(turnBetween(atRelease, headingDegrees(*car)), 20.f) << "the car straightens after the key is let go";
}

TEST_F(DriveFeel, LiftingOffTheGasSlowsTheCarToAStop) {
  ASSERT_NO_FATAL_FAILURE(placeOnOpenGrass());
  Input::setAxis("Vertical", 1);
  t.frames(100);
  float cruising = vc->currentSpeed();
  ASSERT_GT(cruising, 7.f);
  Vec3 liftedAt = car->transform().position();
  Input::setAxis("Vertical", 0);
  t.frames(50);
  EXPECT_LT(vc->currentSpeed(), cruising - 1.5f) << "engine braking, not a free roll";
  t.frames(250);
  EXPECT_LT(std::abs(vc->currentSpeed()), 0.3f) << "at rest within 6 s";
  EXPECT_LT(glm::length(car->transform().position() - liftedAt), 30.f);
  EXPECT_FALSE(vc->brake) << "coasting is not the brake pedal";
}

// The brake key held: it brakes the rolling car, and once the car comes to
// rest it reverses within 0.3 s, without letting go.
TEST_F(DriveFeel, TheBrakeKeyHeldStopsTheCarThenReversesWithinAThirdOfASecond) {
  ASSERT_NO_FATAL_FAILURE(placeOnOpenGrass());
  Input::setKey(Key::Up, true);
  t.frames(75);
  Input::setKey(Key::Up, false);
  ASSERT_GT(vc->currentSpeed(), 5.f);
  Input::setKey(Key::Down, true);
  int frame = 0;
  while (vc->currentSpeed() > 0.05f && frame < 500) t.frames(1), ++frame;
  ASSERT_LT(frame, 500) << "the brake stops the car";
  int atRest = frame;
  while (vc->currentSpeed() > -0.3f && frame < atRest + 100) t.frames(1), ++frame;
  EXPECT_LE((frame - atRest) * 0.02, 0.3) << "seconds from rest to rolling backwards";
  Input::setKey(Key::Down, false);
}

// Gas alone, wheel centred: the car holds its line on flat ground instead of
// pulling to one side, so a player on a straight needs no correction.
TEST_F(DriveFeel, GasAloneHoldsTheCarsLine) {
  ASSERT_NO_FATAL_FAILURE(placeOnOpenGrass());
  Vec3 from = car->transform().position();
  float heading = headingDegrees(*car);
  Input::setKey(Key::Up, true);
  t.frames(150);  // 3 s on grass: about 18 m
  Input::setKey(Key::Up, false);
  Vec3 travelled = car->transform().position() - from;
  ASSERT_GT(glm::length(Vec3(travelled.x, 0, travelled.z)), 15.f);
  EXPECT_LT(turnBetween(heading, headingDegrees(*car)), 2.f) << "degrees the car turned by itself";
  EXPECT_LT(std::abs(travelled.x), 1.0f) << "metres it drifted sideways";
}

// A pause in the middle of a run and the resume that follows leave the car as
// it was: moving at the same speed the same way, not standing still.
TEST_F(DriveFeel, PauseAndResumeKeepTheCarsSpeed) {
  ASSERT_NO_FATAL_FAILURE(placeOnOpenGrass());
  Input::setKey(Key::Up, true);
  t.frames(100);
  Input::setKey(Key::Up, false);
  const float speed = vc->currentSpeed();
  ASSERT_GT(speed, 7.f);
  const Vec3 at = car->transform().position();
  GameManager::Instance->LevelPause();
  t.frames(50);
  EXPECT_LT(glm::length(car->transform().position() - at), 0.05f) << "the paused car stands still";
  GameManager::Instance->Resume();
  t.frames(1);
  EXPECT_NEAR(vc->currentSpeed(), speed, 0.6f) << "speed after the resume";
  t.frames(10);
  EXPECT_GT(glm::length(car->transform().position() - at), 0.15f * speed) << "it rolls on at once";
}

TEST_F(DriveFeel, TheRouteGuideFindsTheCarAgainWhereverItComesBackOnTheRoad) {
  auto* guide = t.world().findObjectOfType<RouteGuide>();
  ASSERT_NE(guide, nullptr);
  const std::vector<Vec3>& route = vc->route();
  ASSERT_GE(route.size(), 12u);
  t.frames(2);
  float atStart = guide->metresLeft();
  EXPECT_NEAR(atStart, guide->finishAlong(), 15.f);
  auto* body = car->getComponent<RigidBody>();
  auto placeAt = [&](size_t k) {
    Vec3 d = route[k + 1] - route[k];
    body->moveTo(route[k], glm::quatLookAtLH(glm::normalize(Vec3(d.x, 0, d.z)), Vec3(0, 1, 0)));
    body->setVelocity(Vec3(0));
    t.frames(5);
  };
  placeAt(route.size() - 3);  // back on the road far ahead (a long way over the grass)
  EXPECT_LT(guide->metresLeft(), 30.f);
  placeAt(1);  // put back near the start, as after a fall
  EXPECT_GT(guide->metresLeft(), atStart - 20.f) << "the guide does not stay at the finish";
}

}  // namespace
}  // namespace tr::test
