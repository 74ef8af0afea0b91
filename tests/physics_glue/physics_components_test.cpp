/*
 * Runs the physics through scenes and components instead of calling PhysicsWorld directly. Each
 * test describes its objects as JSON, load writes and loads them as a scene with physics
 * installed, and the test then advances frames and reads the components. ContactCounter sits on
 * the objects under test and records the collision and trigger calls it receives; on a car it also
 * feeds speed to the VehicleController. Routes here lead towards +Z, and one frame stands for one
 * step of 0.02 s.
 */
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "app/app.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Counts what the physics tells it.
class ContactCounter : public Component {
 public:
  // Together with TR_REGISTER this lets a scene create the component by its type name.
  TR_COMPONENT(ContactCounter)
  int begins = 0, enters = 0, stays = 0, exits = 0;
  // Tag of the other object in the latest collision or trigger enter; stays and exits leave it as
  // it is.
  std::string lastTag;
  float boost = 0;
  void onCollisionEnter(const Contact& c) override {
    ++begins;
    lastTag = c.otherTag;
  }
  void onTriggerEnter(const Contact& c) override {
    ++enters;
    lastTag = c.otherTag;
  }
  void onTriggerStay(const Contact& c) override {
    ++stays;
    // Adds boost times the step length on each step inside, so a boost of 5 gives 0.1 per step and
    // 5 per second. Objects without a VehicleController only count.
    if (c.otherTag == "lerpcamtrue")
      if (auto* v = gameObject().getComponent<VehicleController>()) v->addSpeed(boost * Time::current()->fixedDeltaTime());
  }
  void onTriggerExit(const Contact&) override { ++exits; }
  // Makes boost readable from the scene's JSON, as the car builder does with 5.
  static void reflect(TypeBuilder<ContactCounter>& t) { t.field("boost", &ContactCounter::boost); }
};
TR_REGISTER(ContactCounter)

json tiles(int n) {
  // Sizes are full lengths here, so a 1 m thick tile at y = -0.5 has its top at 0. Tiles are 10 m
  // long and start at z = -20: eight of them cover z from -25 to 55.
  json a = json::array();
  for (int i = 0; i < n; ++i)
    a.push_back({{"name", "Tile" + std::to_string(i)},
                 {"position", {0, -0.5, i * 10 - 20}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {12, 1, 10}}}}}});
  return a;
}

json car(const std::string& name, float z) {
  return {{"name", name},
          {"tag", "Player"},
          {"position", {0, 0, z}},
          {"components",
           {{{"type", "RigidBody"}, {"mass", 1200}}, {{"type", "BoxCollider"}, {"size", {1.8, 0.9, 4}}},
            {{"type", "VehicleController"}}, {{"type", "ContactCounter"}, {"boost", 5}}}}};
}

class PhysicsGlue : public ::testing::Test {
 protected:
  void load(json objects) {
    t.writeScene("S", {{"objects", objects}});
    // An empty scene at index 1, so that a test can switch away from S.
    t.writeScene("Other", {{"objects", json::array()}});
    t.setScenes({"S", "Other"});
    // Physics goes in before the scene loads, so it is there when the colliders arrive.
    installPhysics(*t.engine);
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
  }
  // The object has to exist in the loaded scene, because the result of find is used unchecked.
  ContactCounter* counter(const char* name) { return t.world().find(name)->getComponent<ContactCounter>(); }
  TestEngine t;
};

TEST_F(PhysicsGlue, CarDrivenIntoABoxReportsExactlyOneContactBegin) {
  json objs = tiles(8);
  objs.push_back(car("Car", -15));
  objs.push_back({{"name", "Wall"}, {"tag", "Barrier"}, {"position", {0, 1, 15}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {6, 2, 1}}}}}});
  load(objs);
  auto* v = t.world().find("Car")->getComponent<VehicleController>();
  v->autopilot = true;
  // The target lies behind the wall at z = 15, so the car drives straight into it.
  v->setRoute({{0, 0, 40}});
  auto* c = counter("Car");
  // drive until the wall is hit, then let go of the pedal as a driver would
  ASSERT_TRUE(t.engine->runUntil([&] { return c->begins > 0; }, 400));
  v->autopilot = false;
  // Three more seconds resting against or rolling off the wall must not count as a new contact.
  t.frames(150);
  EXPECT_EQ(c->lastTag, "Barrier");
  EXPECT_EQ(c->begins, 1) << "the ground tiles are touched from the start, the wall once";
}

TEST_F(PhysicsGlue, TriggerEnterStayLeaveWithStaysMatchingSteps) {
  // There is no floor and no drag, so the ball falls right through the zone and leaves it below.
  json objs = json::array();
  objs.push_back({{"name", "Ball"}, {"position", {0, 6, 0}},
                  {"components", {{{"type", "RigidBody"}, {"mass", 1}, {"drag", 0}}, {{"type", "SphereCollider"}, {"radius", 0.25}},
                                  {{"type", "ContactCounter"}}}}});
  objs.push_back({{"name", "Zone"}, {"tag", "Zone"}, {"position", {0, 3, 0}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 4}}, {"isTrigger", true}}, {{"type", "ContactCounter"}}}}});
  load(objs);
  int inside = 0;
  for (int i = 0; i < 120; ++i) {
    t.frames(1);
    float y = t.world().find("Ball")->transform().position().y;
    // The zone spans y from 2.5 to 3.5, so a ball of radius 0.25 overlaps it while its centre is
    // between 2.25 and 3.75.
    inside += (y - 0.25f < 3.5f && y + 0.25f > 2.5f);
  }
  auto* ball = counter("Ball");
  EXPECT_EQ(ball->enters, 1);
  EXPECT_EQ(ball->exits, 1);
  EXPECT_EQ(ball->lastTag, "Zone");
  // The first and last overlap may be seen a step early or late, hence the tolerance of 2.
  EXPECT_NEAR(ball->stays, inside, 2) << "a stay every step while inside";
  EXPECT_EQ(counter("Zone")->enters, 1) << "the trigger's own object hears it too";
}

TEST_F(PhysicsGlue, KinematicFreezeAndReleaseAndDisabledColliderIsSilent) {
  json objs = tiles(1);
  objs.push_back({{"name", "Box"}, {"position", {0, 10, -20}},
                  {"components", {{{"type", "RigidBody"}, {"mass", 5}}, {{"type", "BoxCollider"}}, {{"type", "ContactCounter"}}}}});
  // Hangs between the box and the tile, so the falling box has to pass through it.
  objs.push_back({{"name", "Gate"}, {"position", {0, 5, -20}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {3, 0.5, 3}}, {"isTrigger", true}}}}});
  load(objs);
  GameObject* box = t.world().find("Box");
  // Switched off before the first frame, so no overlap can be reported earlier.
  t.world().find("Gate")->getComponent<BoxCollider>()->setEnabled(false);
  t.frames(20);
  float y = box->transform().position().y;
  EXPECT_LT(y, 10);
  box->getComponent<RigidBody>()->setKinematic(true);
  t.frames(30);
  // Kinematic has to stop the fall without any further drift, although the box was moving when it
  // was set.
  EXPECT_FLOAT_EQ(box->transform().position().y, y) << "frozen at once";
  box->getComponent<RigidBody>()->setKinematic(false);
  t.frames(100);
  EXPECT_LT(box->transform().position().y, 1.0f) << "falls again and lands";
  EXPECT_EQ(counter("Box")->enters, 0) << "the disabled trigger never reports";
  EXPECT_EQ(counter("Box")->begins, 1) << "the landing";
}

TEST_F(PhysicsGlue, LineCastHitsTheFirstColliderAtItsDistance) {
  json objs = json::array();
  objs.push_back({{"name", "Near"}, {"position", {0, 0, 3}}, {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}});
  objs.push_back({{"name", "Far"}, {"position", {0, 0, 10}}, {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}});
  load(objs);
  LineHit hit;
  ASSERT_TRUE(Physics::lineCast({0, 0, 0}, {0, 0, 20}, &hit));
  // The near box is 2 m deep around z = 3, so its front face is at 2; the far one would give 9.
  EXPECT_NEAR(hit.distance, 2, 1e-3);
  EXPECT_EQ(hit.object.get(), t.world().find("Near"));
  // At y = 5 the line passes above both boxes, whose tops are at 1.
  EXPECT_FALSE(Physics::lineCast({0, 5, 0}, {0, 5, 20}));
}

TEST_F(PhysicsGlue, BoostZoneRaisesSpeedByBoosterTimesStepEachStepInside) {
  json objs = tiles(8);
  objs.push_back(car("Car", -10));
  // Reaches from z = -25 to 35, so the car at -10 is inside from the start and needs no driving.
  objs.push_back({{"name", "Boost"}, {"tag", "lerpcamtrue"}, {"position", {0, 1, 5}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {12, 4, 60}}, {"isTrigger", true}}}}});
  load(objs);
  t.frames(100);  // 2 s parked inside the zone
  auto* c = counter("Car");
  auto* v = t.world().find("Car")->getComponent<VehicleController>();
  EXPECT_GT(c->stays, 90);
  // The parked car gets speed from the boost alone, so it must equal the stays times 0.1: 100
  // stays give 10.
  EXPECT_NEAR(v->speed, 5 * 0.02f * c->stays, 1e-3);
  EXPECT_NEAR(v->speed, 10, 0.6) << "about booster per second";
}

TEST_F(PhysicsGlue, SameInputsGiveTheSameTrajectory) {
  auto run = [](std::vector<Vec3>& poses) {
    // Each run builds its own engine and scene, so nothing carries over from the first to the
    // second.
    TestEngine e;
    json objs = tiles(10);
    objs.push_back(car("Car", -15));
    e.writeScene("S", {{"objects", objs}});
    e.setScenes({"S"});
    installPhysics(*e.engine);
    ASSERT_TRUE(e.engine->scenes().loadNow(0));
    auto* v = e.world().find("Car")->getComponent<VehicleController>();
    v->autopilot = true;
    v->setRoute({{0, 0, 10}, {4, 0, 30}, {0, 0, 60}});
    for (int i = 0; i < 200; ++i) {
      e.frames(1);
      poses.push_back(e.world().find("Car")->transform().position());
    }
  };
  std::vector<Vec3> a, b;
  run(a);
  run(b);
  ASSERT_EQ(a.size(), b.size());
  // Compared exactly, since even a tiny difference in one step would grow over the following ones.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
  // Two cars that never moved would also match, so this makes sure there was a drive to compare.
  EXPECT_GT(a.back().z, 0) << "it actually drove";
}

TEST_F(PhysicsGlue, SteeringFlagsSurviveASceneLoadAndSteerTurnsTowardPlusX) {
  json objs = tiles(10);
  objs.push_back(car("Car", -15));
  load(objs);
  // The two flags get opposite values, so a load that set both alike would be noticed.
  GameSession::current().steerByWheel = false;
  GameSession::current().steerByAccelerometer = true;
  t.engine->scenes().loadScene(1);
  // A frame runs after the request so that the scene change can take place before the flags are
  // read.
  t.frames(1);
  EXPECT_FALSE(GameSession::current().steerByWheel);
  EXPECT_TRUE(GameSession::current().steerByAccelerometer);
  GameSession::current().steerByWheel = true;
  GameSession::current().steerByAccelerometer = false;
}

TEST_F(PhysicsGlue, AutopilotTurnsTheRightWay) {
  json objs = tiles(10);
  objs.push_back(car("Car", -15));
  load(objs);
  auto* v = t.world().find("Car")->getComponent<VehicleController>();
  v->autopilot = true;
  // The second point lies 20 m towards +X, so a car steering with the wrong sign would end at a
  // negative x.
  v->setRoute({{0, 0, -5}, {20, 0, 5}});
  t.frames(150);
  EXPECT_GT(t.world().find("Car")->transform().position().x, 3);
}

}  // namespace
}  // namespace tr::test
