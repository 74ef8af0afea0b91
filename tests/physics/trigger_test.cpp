#include <gtest/gtest.h>

#include <algorithm>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

BodyId addTrigger(PhysicsWorld& w, glm::vec3 pos, glm::vec3 half, uint64_t user = 0, bool kinematic = false) {
  BodyDesc d;
  d.shapes.push_back(boxShape(half));
  d.position = pos;
  d.trigger = true;
  d.kinematic = kinematic;
  d.user = user;
  return w.addBody(d);
}

// Per-direction tally of trigger events between two bodies.
struct Tally {
  int enter = 0, stay = 0, exit = 0;
  int enterStep = -1, exitStep = -1;
  void add(const ContactEvent& e, int step) {
    if (e.kind == ContactEvent::TriggerEnter) {
      ++enter;
      enterStep = step;
    }
    if (e.kind == ContactEvent::TriggerStay) ++stay;
    if (e.kind == ContactEvent::TriggerExit) {
      ++exit;
      exitStep = step;
    }
  }
};

class TriggerTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  BodyId ground = addBox(world, glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10), 0.0f, 1);
  BodyId zone = addTrigger(world, glm::vec3(0, 5, 0), glm::vec3(2, 1, 2), 7);

  // Steps n times, tallying zone<->body events in both directions; also
  // counts the steps where the sphere geometrically overlaps the zone.
  void run(BodyId body, int n, Tally& zoneSide, Tally& bodySide, int* geometricOverlap = nullptr,
           float radius = 0.5f) {
    for (int i = 0; i < n; ++i) {
      world.step(kDt);
      for (const ContactEvent& e : world.events()) {
        if (e.self == zone && e.other == body) zoneSide.add(e, i);
        if (e.self == body && e.other == zone) bodySide.add(e, i);
        if (e.self == zone || e.other == zone) {
          EXPECT_NE(e.kind, ContactEvent::ContactBegin);
        }
      }
      float y = position(world, body).y;
      if (geometricOverlap && y - radius < 6.0f && y + radius > 4.0f) ++*geometricOverlap;
    }
  }
};

TEST_F(TriggerTest, SphereFallingThroughEntersStaysAndExits) {
  BodyId s = addSphere(world, glm::vec3(0.3f, 9, -0.4f), 0.5f, 1.0f, 2);
  world.setVelocity(s, glm::vec3(0, -8, 0), glm::vec3(0));  // pass through, not rest inside
  Tally zoneSide, ballSide;
  int overlap = 0;
  run(s, 60, zoneSide, ballSide, &overlap);
  for (const Tally* t : {&zoneSide, &ballSide}) {
    EXPECT_EQ(t->enter, 1);
    EXPECT_EQ(t->exit, 1);
    ASSERT_GE(t->enterStep, 0);
    ASSERT_GT(t->exitStep, t->enterStep);
    // One stay for every step from the entering one to the last overlapping one.
    EXPECT_EQ(t->stay, t->exitStep - t->enterStep);
  }
  // Bullet's contact margins may shift the edges by a step.
  EXPECT_NEAR(zoneSide.stay, overlap, 1);
  EXPECT_GT(overlap, 3);
}

TEST_F(TriggerTest, TriggerNeverPushes) {
  // Same fall with and without the zone in the way: identical motion.
  PhysicsWorld free;
  BodyId ref = addSphere(free, glm::vec3(0.3f, 9, -0.4f), 0.5f);
  BodyId s = addSphere(world, glm::vec3(0.3f, 9, -0.4f), 0.5f);
  for (int i = 0; i < 60; ++i) {
    world.step(kDt);
    free.step(kDt);
    ASSERT_EQ(position(world, s), position(free, ref)) << "step " << i;
  }
}

TEST_F(TriggerTest, BodyRestingInsideStaysEveryStep) {
  world.setPose(zone, glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0));
  BodyId s = addSphere(world, glm::vec3(0, 0.5f, 0), 0.5f, 1.0f, 2);
  Tally zoneSide, ballSide;
  run(s, 300, zoneSide, ballSide);  // long enough for the ball to fall asleep
  EXPECT_EQ(zoneSide.enter, 1);
  EXPECT_EQ(zoneSide.stay, 300);
  EXPECT_EQ(zoneSide.exit, 0);
  EXPECT_FALSE(world.awake(s));
}

TEST_F(TriggerTest, RemovedOrDisabledBodyInsideGivesNoExit) {
  world.setPose(zone, glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0));
  BodyId a = addSphere(world, glm::vec3(-1, 0.5f, 0), 0.5f, 1.0f, 2);
  BodyId b = addSphere(world, glm::vec3(1, 0.5f, 0), 0.5f, 1.0f, 3);
  Tally za, aa, zb, bb;
  run(a, 5, za, aa);
  world.removeBody(a);
  world.setEnabled(b, false);
  for (int i = 0; i < 5; ++i) {
    world.step(kDt);
    EXPECT_TRUE(world.events().empty());
  }
  // Re-enabled inside: a fresh enter.
  world.setEnabled(b, true);
  run(b, 3, zb, bb);
  EXPECT_EQ(zb.enter, 1);
  EXPECT_EQ(zb.stay, 3);
}

TEST_F(TriggerTest, DisabledTriggerReportsNothing) {
  world.setEnabled(zone, false);
  BodyId s = addSphere(world, glm::vec3(0, 9, 0), 0.5f);
  Tally zoneSide, ballSide;
  run(s, 100, zoneSide, ballSide);
  EXPECT_EQ(zoneSide.enter + zoneSide.stay + zoneSide.exit, 0);
}

TEST_F(TriggerTest, StaticTriggerIgnoresStaticBodiesButMovingOneSeesThem) {
  // The zone at rest on the ground overlaps it, yet reports nothing.
  world.setPose(zone, glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 5; ++i) {
    world.step(kDt);
    EXPECT_TRUE(world.events().empty());
  }
  BodyId sweeper = addTrigger(world, glm::vec3(0, 0, 0), glm::vec3(1), 8, true);
  world.step(kDt);
  int enters = 0;
  for (const ContactEvent& e : world.events())
    if (e.kind == ContactEvent::TriggerEnter && e.self == sweeper && e.other == ground) ++enters;
  EXPECT_EQ(enters, 1);
  // Triggers never report each other.
  for (const ContactEvent& e : world.events()) EXPECT_FALSE(e.self == sweeper && e.other == zone);
}

TEST_F(TriggerTest, LineCastSkipsTriggersUnlessAsked) {
  auto through = world.lineCast(glm::vec3(0, 10, 0), glm::vec3(0, -10, 0));
  ASSERT_TRUE(through);
  EXPECT_EQ(through->body, ground);
  auto onTrigger = world.lineCast(glm::vec3(0, 10, 0), glm::vec3(0, -10, 0), true);
  ASSERT_TRUE(onTrigger);
  EXPECT_EQ(onTrigger->body, zone);
  EXPECT_EQ(onTrigger->user, 7u);
  EXPECT_NEAR(onTrigger->distance, 4.0f, 1e-4f);
}

TEST_F(TriggerTest, SwitchingTriggerFlagRestartsPairs) {
  // A solid shelf the ball rests on becomes a trigger: the ball falls through
  // and the pair is now reported as an overlap.
  BodyId shelf = addBox(world, glm::vec3(5, 2, 5), glm::vec3(1, 0.25f, 1), 0.0f, 4);
  BodyId s = addSphere(world, glm::vec3(5, 2.75f, 5), 0.5f, 1.0f, 2);
  steps(world, 50);
  EXPECT_NEAR(position(world, s).y, 2.75f, 0.02f);
  world.setTrigger(shelf, true);
  EXPECT_TRUE(world.trigger(shelf));
  int enters = 0, exits = 0;
  for (int i = 0; i < 60; ++i) {
    world.step(kDt);
    for (const ContactEvent& e : world.events()) {
      if (e.self != shelf || e.other != s) continue;
      enters += e.kind == ContactEvent::TriggerEnter;
      exits += e.kind == ContactEvent::TriggerExit;
      EXPECT_NE(e.kind, ContactEvent::ContactBegin);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_NEAR(position(world, s).y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace tr::test
