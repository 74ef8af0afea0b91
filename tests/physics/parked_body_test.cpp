// Parked static bodies: gone at once for contacts and rays, handed back
// only for the same description, and dropped when nobody asks for them.
#include <gtest/gtest.h>

#include <optional>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

// Every test starts with a fresh world holding one static box with its top at y = 0 and user tag
// 1. Rays and dropped balls show whether that ground is really there.
class ParkedBodyTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  // Must stay declared after world, which its initializer uses.
  BodyId ground = addBox(world, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10), 0.0f, 1);

  bool hitsGround(uint64_t* user = nullptr) {
    std::optional<RayHit> h = world.lineCast(glm::vec3(0, 5, 0), glm::vec3(0, -5, 0));
    // On a miss, user is left as it was.
    if (h && user) *user = h->user;
    return h.has_value();
  }
  // Where a ball dropped from 2 m over the ground's middle is after 2 s.
  float ballHeightAfterFall() {
    BodyId ball = addSphere(world, glm::vec3(0, 2, 0), 0.5f);
    steps(world, 100);
    float y = position(world, ball).y;
    // The ball is removed so that it neither gets in the way of a later drop nor adds to the body
    // count.
    world.removeBody(ball);
    return y;
  }
};

TEST_F(ParkedBodyTest, AParkedBodyIsGoneAtOnceAndComesBackForTheSameDescription) {
  world.parkBody(ground);
  EXPECT_FALSE(world.alive(ground)) << "given up, as a removed body";
  EXPECT_FALSE(hitsGround()) << "a parked body is hit by no ray";
  EXPECT_EQ(world.parkedCount(), 1u);

  // Same shape and pose but another user tag: the tag is not part of the match, and the body
  // handed back takes the new one.
  BodyId again = addBox(world, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10), 0.0f, 2);
  ASSERT_NE(again, 0u);
  EXPECT_NE(again, ground) << "handed back under a new id";
  EXPECT_FALSE(world.alive(ground));
  EXPECT_EQ(world.parkedCount(), 0u);
  EXPECT_EQ(world.bodyCount(), 1u) << "no second Bullet body was built";
  uint64_t user = 0;
  EXPECT_TRUE(hitsGround(&user));
  EXPECT_EQ(user, 2u) << "the new owner's tag";
  EXPECT_NEAR(ballHeightAfterFall(), 0.5f, 0.05f) << "the ball rests on the body handed back";
}

TEST_F(ParkedBodyTest, AnotherDescriptionGetsANewBodyAndTheParkedOneIsDropped) {
  struct Case {
    const char* what;
    glm::vec3 position, half;
    bool trigger;
  };
  // Each case differs from the parked box in a single property, which alone must prevent the
  // match.
  for (Case c : {Case{"moved", {0, -0.3f, 0}, {10, 0.25f, 10}, false},
                 Case{"another size", {0, -0.25f, 0}, {10, 0.25f, 9}, false},
                 Case{"a trigger", {0, -0.25f, 0}, {10, 0.25f, 10}, true}}) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    BodyId old = addBox(w, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10));
    w.parkBody(old);
    BodyDesc d;
    d.shapes.push_back(boxShape(c.half));
    d.position = c.position;
    d.trigger = c.trigger;
    BodyId made = w.addBody(d);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(w.parkedCount(), 1u) << "the parked body was not taken";
    // Parked bodies still count here: one parked plus the new one. Dropping the parked body leaves
    // only the new one.
    EXPECT_EQ(w.bodyCount(), 2u);
    EXPECT_EQ(w.dropParked(), 1u);
    EXPECT_EQ(w.parkedCount(), 0u);
    EXPECT_EQ(w.bodyCount(), 1u);
    EXPECT_TRUE(w.alive(made));
  }
}

TEST_F(ParkedBodyTest, APoseChangedBeforeParkingIsThePoseMatched) {
  world.setPose(ground, glm::vec3(0, -1.25f, 0), glm::quat(1, 0, 0, 0));
  world.parkBody(ground);
  // Matches the pose the ground was created with, not the one it was parked at, so a new body is
  // built and the parked one stays.
  addBox(world, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10));
  EXPECT_EQ(world.parkedCount(), 1u) << "the body stands elsewhere now";
  BodyId moved = addBox(world, glm::vec3(0, -1.25f, 0), glm::vec3(10, 0.25f, 10));
  EXPECT_EQ(world.parkedCount(), 0u);
  EXPECT_NEAR(position(world, moved).y, -1.25f, 1e-6f);
}

TEST_F(ParkedBodyTest, ADisabledStaticBodyIsMissedAndCollidesAgainWhenEnabled) {
  world.setEnabled(ground, false);
  EXPECT_FALSE(hitsGround());
  EXPECT_LT(ballHeightAfterFall(), -5.0f) << "the ball falls through a disabled ground";
  // The top is now at y = -1, so a ball of radius 0.5 should rest at -0.5. Enabling the body must
  // bring it back at the new pose, not where it was disabled.
  world.setPose(ground, glm::vec3(0, -1.25f, 0), glm::quat(1, 0, 0, 0));  // moved while disabled
  world.setEnabled(ground, true);
  EXPECT_TRUE(hitsGround());
  EXPECT_NEAR(ballHeightAfterFall(), -0.5f, 0.05f) << "the ball rests on the ground where it now stands";
  // Made dynamic while disabled, it leaves the broadphase's resting part.
  world.setEnabled(ground, false);
  world.setMass(ground, 5.0f);
  world.setEnabled(ground, true);
  steps(world, 10);
  // It was last placed at -1.25, so it has to drop more than 5 cm within the 10 steps.
  EXPECT_LT(position(world, ground).y, -1.3f) << "the ground now falls";
}

}  // namespace
}  // namespace tr::test
