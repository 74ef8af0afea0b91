#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/physics_scene.h"
#include "platform/core/log.h"

namespace tr::test {
namespace {

class BodyTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  BodyId ground = addBox(world, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10));
};

TEST_F(BodyTest, IdsAreNonZeroAndStaleAfterRemoval) {
  BodyId a = addSphere(world, glm::vec3(0, 5, 0), 0.5f, 1.0f, 7);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(world.alive(a));
  EXPECT_EQ(world.user(a), 7u);
  world.removeBody(a);
  EXPECT_FALSE(world.alive(a));
  // The slot is reused by the next body, but the old id stays dead.
  BodyId b = addSphere(world, glm::vec3(3, 5, 0), 0.5f, 1.0f, 8);
  EXPECT_NE(a, b);
  EXPECT_FALSE(world.alive(a));
  EXPECT_EQ(world.user(a), 0u);

  // Every call on the stale id is a harmless no-op or a default.
  world.setPose(a, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  world.setVelocity(a, glm::vec3(1), glm::vec3(1));
  world.applyCentralImpulse(a, glm::vec3(1));
  world.setKinematic(a, true);
  world.setEnabled(a, false);
  world.setTrigger(a, true);
  world.setMass(a, 3.0f);
  world.removeBody(a);
  world.removeBody(0);
  EXPECT_EQ(position(world, a), glm::vec3(0.0f));
  EXPECT_EQ(rotation(world, a), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(world.linearVelocity(a), glm::vec3(0.0f));
  EXPECT_EQ(world.mass(a), 0.0f);
  EXPECT_TRUE(world.alive(b));
  EXPECT_EQ(position(world, b), glm::vec3(3, 5, 0));
  EXPECT_EQ(world.bodyCount(), 2u);
}

TEST_F(BodyTest, EqualBoxesShareOneShape) {
  for (int i = 0; i < 500; ++i) addBox(world, glm::vec3(float(i % 20), 0.5f, float(i / 20)), glm::vec3(0.5f));
  addBox(world, glm::vec3(0, 5, 0), glm::vec3(0.5f, 1.0f, 0.5f));
  EXPECT_EQ(world.bodyCount(), 502u);
  EXPECT_EQ(world.sharedShapeCount(), 3u);  // ground, crate, tall crate
}

TEST_F(BodyTest, KinematicFreezesAtOnceAndReleaseFallsAgain) {
  BodyId s = addSphere(world, glm::vec3(0, 20, 0), 0.5f);
  steps(world, 30);
  ASSERT_LT(world.linearVelocity(s).y, -3.0f);
  glm::vec3 frozenAt = position(world, s);

  world.setKinematic(s, true);
  EXPECT_TRUE(world.kinematic(s));
  EXPECT_EQ(world.linearVelocity(s), glm::vec3(0.0f));
  for (int i = 0; i < 50; ++i) {
    world.step(kDt);
    ASSERT_EQ(position(world, s), frozenAt) << "step " << i;
  }
  // While kinematic it moves only when told to.
  glm::vec3 movedTo = frozenAt + glm::vec3(2, 0, 0);
  world.setPose(s, movedTo, glm::quat(1, 0, 0, 0));
  steps(world, 5);
  EXPECT_EQ(position(world, s), movedTo);

  world.setKinematic(s, false);
  EXPECT_FALSE(world.kinematic(s));
  EXPECT_EQ(position(world, s), movedTo);  // keeps its pose when released
  steps(world, 10);
  EXPECT_LT(position(world, s).y, movedTo.y - 0.1f);
  EXPECT_LT(world.linearVelocity(s).y, -1.0f);
  EXPECT_NEAR(position(world, s).x, movedTo.x, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyCreatedWithMassStaysPut) {
  BodyDesc d;
  d.shapes.push_back(boxShape(glm::vec3(0.5f)));
  d.mass = 10.0f;
  d.kinematic = true;
  d.position = glm::vec3(0, 5, 0);
  BodyId k = world.addBody(d);
  steps(world, 50);
  EXPECT_EQ(position(world, k), glm::vec3(0, 5, 0));
  world.setKinematic(k, false);
  steps(world, 20);
  EXPECT_LT(position(world, k).y, 4.5f);
}

TEST_F(BodyTest, StaticSetPoseMovesTheCollider) {
  BodyId wall = addBox(world, glm::vec3(0, 1, -10), glm::vec3(1));
  ASSERT_TRUE(world.lineCast(glm::vec3(0, 1, 0), glm::vec3(0, 1, -20)));
  world.setPose(wall, glm::vec3(20, 1, -10), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(world.lineCast(glm::vec3(0, 1, 0), glm::vec3(0, 1, -20)));
  auto hit = world.lineCast(glm::vec3(20, 1, 0), glm::vec3(20, 1, -20));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
}

TEST_F(BodyTest, SetPoseOfDynamicBodyKeepsVelocity) {
  BodyId s = addSphere(world, glm::vec3(0, 20, 0), 0.5f);
  steps(world, 10);
  glm::vec3 v = world.linearVelocity(s);
  world.setPose(s, glm::vec3(5, 30, 0), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
  EXPECT_EQ(world.linearVelocity(s), v);
  glm::quat q = rotation(world, s);
  EXPECT_NEAR(glm::angle(q), 0.5f, 1e-5f);
  EXPECT_EQ(position(world, s), glm::vec3(5, 30, 0));
}

TEST_F(BodyTest, OffsetShapeMakesTheOriginTheCentreOfMass) {
  // One box lifted 1 m above the body origin: resting on the ground puts the
  // origin half a metre below the surface.
  BodyDesc d;
  d.shapes.push_back(boxShape(glm::vec3(0.5f), glm::vec3(0, 1, 0)));
  d.mass = 5.0f;
  d.position = glm::vec3(0, 3, 0);
  BodyId b = world.addBody(d);
  steps(world, 200);
  EXPECT_NEAR(position(world, b).y, -0.5f, 0.03f);
}

TEST_F(BodyTest, MassChangesStaticAndDynamic) {
  BodyId b = addBox(world, glm::vec3(0, 5, 0), glm::vec3(0.5f));
  steps(world, 20);
  EXPECT_EQ(position(world, b).y, 5.0f);
  world.setMass(b, 2.0f);
  EXPECT_EQ(world.mass(b), 2.0f);
  steps(world, 20);
  EXPECT_LT(position(world, b).y, 4.5f);
  world.setMass(b, 0.0f);
  glm::vec3 p = position(world, b);
  steps(world, 20);
  EXPECT_EQ(position(world, b), p);
  EXPECT_EQ(world.linearVelocity(b), glm::vec3(0.0f));
}

TEST_F(BodyTest, ImpulseAndVelocityOnlyMoveDynamicBodies) {
  BodyId s = addSphere(world, glm::vec3(0, 0.5f, 0), 0.5f, 2.0f);
  world.applyCentralImpulse(s, glm::vec3(4, 0, 0));
  EXPECT_NEAR(world.linearVelocity(s).x, 2.0f, 1e-5f);
  world.setVelocity(s, glm::vec3(0, 3, 0), glm::vec3(0));
  EXPECT_EQ(world.linearVelocity(s), glm::vec3(0, 3, 0));
  BodyId wall = addBox(world, glm::vec3(5, 1, 0), glm::vec3(1));
  world.applyCentralImpulse(wall, glm::vec3(100, 0, 0));
  world.setVelocity(wall, glm::vec3(1, 0, 0), glm::vec3(0));
  steps(world, 5);
  EXPECT_EQ(position(world, wall), glm::vec3(5, 1, 0));
}

struct BadBody {
  const char* name;
  BodyDesc desc;
  const char* message;
};

BodyDesc withShapes(std::vector<ShapeDesc> shapes) {
  BodyDesc d;
  d.shapes = std::move(shapes);
  d.user = 42;
  return d;
}

std::vector<BadBody> badBodies() {
  std::vector<BadBody> out;
  out.push_back({"no shapes", withShapes({}), "no shapes"});
  BodyDesc nanPos = withShapes({boxShape(glm::vec3(1))});
  nanPos.position.x = std::numeric_limits<float>::quiet_NaN();
  out.push_back({"nan position", nanPos, "position is not finite"});
  BodyDesc negMass = withShapes({boxShape(glm::vec3(1))});
  negMass.mass = -1.0f;
  out.push_back({"negative mass", negMass, "mass"});
  out.push_back({"flat box", withShapes({boxShape(glm::vec3(1, 0, 1))}), "half extents must be positive"});
  ShapeDesc zeroSphere = sphereShape(0.0f);
  out.push_back({"zero sphere", withShapes({zeroSphere}), "radius must be positive"});
  ShapeDesc badIndex;
  badIndex.kind = ShapeKind::Mesh;
  badIndex.meshVertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  badIndex.meshIndices = {0, 1, 5};
  out.push_back({"mesh index out of range", withShapes({badIndex}), "out of range"});
  ShapeDesc badCount = badIndex;
  badCount.meshIndices = {0, 1};
  out.push_back({"mesh index count", withShapes({badCount}), "not a positive multiple of 3"});
  ShapeDesc zeroScale = boxShape(glm::vec3(1));
  zeroScale.scale = glm::vec3(1, 0, 1);
  out.push_back({"zero scale", withShapes({zeroScale}), "scale"});
  return out;
}

TEST_F(BodyTest, BrokenDescriptionsAreRefusedWithAClearError) {
  for (const BadBody& c : badBodies()) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(world.addBody(c.desc), 0u);
    EXPECT_TRUE(log.contains(c.message, LogLevel::Error));
    EXPECT_TRUE(log.contains("user 42", LogLevel::Error));
  }
  EXPECT_EQ(world.bodyCount(), 1u);  // the ground only
}

TEST_F(BodyTest, BrokenShapeAmongGoodOnesIsSkipped) {
  LogCapture log;
  BodyDesc d = withShapes({boxShape(glm::vec3(0.5f)), sphereShape(-1.0f)});
  d.mass = 1.0f;
  d.position = glm::vec3(0, 3, 0);
  BodyId b = world.addBody(d);
  EXPECT_NE(b, 0u);
  EXPECT_TRUE(log.contains("shape 1 (sphere)", LogLevel::Error));
  steps(world, 150);
  EXPECT_NEAR(position(world, b).y, 0.5f, 0.03f);
}

TEST_F(BodyTest, BadRotationFallsBackToIdentity) {
  LogCapture log;
  BodyDesc d = withShapes({boxShape(glm::vec3(0.5f))});
  d.rotation = glm::quat(0, 0, 0, 0);
  BodyId b = world.addBody(d);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(rotation(world, b), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(log.contains("rotation", LogLevel::Warning));
}

TEST_F(BodyTest, NonPositiveStepIsIgnored) {
  BodyId s = addSphere(world, glm::vec3(0, 5, 0), 0.5f);
  LogCapture log;
  world.step(0.0f);
  world.step(-0.02f);
  world.step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(position(world, s), glm::vec3(0, 5, 0));
  EXPECT_EQ(log.count("step(0.000000) ignored: the step must be positive"), 1);
}

}  // namespace
}  // namespace tr::test
