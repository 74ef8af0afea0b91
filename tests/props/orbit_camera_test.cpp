// The orbiting camera: angle wrapping, pointer turns, zoom and the pull-in
// before walls.
#include <gtest/gtest.h>

#include <optional>

#include "level/AllDirectionCamera.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics_bridge.h"
#include "platform/physics/rigid_body.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Drives AllDirectionCamera frame by frame and reads back its angles, distance and place. The
// ClampAngle cases call the static function alone; the others put pointer values into Input, run
// frames in a TestEngine and compare. Walls come from WallBridge, installed as the current
// PhysicsBridge, so a wall is just a distance set by the test. Input and the current bridge are
// shared by the whole process, which is why the fixture sets them up and puts them back around
// each test.
constexpr float kEps = 1e-3f;

struct ClampCase {
  const char* name;
  float angle, min, max, expected;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, WrapsOnceThenClamps) {
  const ClampCase& c = GetParam();
  EXPECT_FLOAT_EQ(AllDirectionCamera::ClampAngle(c.angle, c.min, c.max), c.expected);
}

// An angle beyond 360 either way is moved by one full turn, then limited: 450 becomes 90 and is
// held at 80, while -730 becomes -370 and gets no second turn. Exactly 360 and -360 stay as they
// are.
INSTANTIATE_TEST_SUITE_P(
    Angles, ClampAngleTest,
    ::testing::Values(ClampCase{"MinusThreeSeventyWraps", -370, -360, 360, -10},
                      ClampCase{"MinusThreeSeventyThenClampsInside", -370, -20, 80, -10},
                      ClampCase{"FourHundredWraps", 400, -360, 360, 40},
                      ClampCase{"FourHundredThenClampsInside", 400, -20, 80, 40},
                      ClampCase{"MinusThreeSixtyIsNotWrapped", -360, -400, 400, -360},
                      ClampCase{"ThreeSixtyIsNotWrapped", 360, -400, 400, 360},
                      ClampCase{"WrapsOnlyOnceUpward", -730, -1000, 1000, -370},
                      ClampCase{"WrapsOnlyOnceDownward", 730, -1000, 1000, 370},
                      ClampCase{"AboveMaxClamps", 100, -20, 80, 80},
                      ClampCase{"BelowMinClamps", -50, -20, 80, -20},
                      ClampCase{"WrappedThenClampedToMax", 450, -20, 80, 80},
                      ClampCase{"InsideStays", 33.5f, -20, 80, 33.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A physics stand-in with one wall across every line, `wallDistance` from
// the line's start; no wall when empty.
class WallBridge : public PhysicsBridge {
 public:
  std::optional<float> wallDistance;
  // Counts queries that hit nothing too, so zero means that the camera did not ask at all.
  int casts = 0;
  void bodyChanged(RigidBody&) override { ++bodyChanges; }
  void teleport(RigidBody&) override {}
  Vec3 velocity(const RigidBody&) const override { return Vec3(0); }
  Vec3 angularVelocity(const RigidBody&) const override { return Vec3(0); }
  void setVelocity(RigidBody&, Vec3, Vec3) override {}
  void addImpulse(RigidBody&, Vec3) override {}
  void colliderChanged(Collider&) override {}
  void colliderDestroyed(Collider&) override {}
  void vehicleRecover(VehicleController&) override {}
  bool lineCast(Vec3 from, Vec3 to, LineHit* hit) override {
    ++casts;
    const float length = glm::distance(from, to);
    // A wall past the end of the line is no hit: with the wall at 3, a line of 5 hits and a line
    // of 2 does not. Refusing a length of zero also protects the division below.
    if (!wallDistance || length < *wallDistance || length <= 0) return false;
    if (hit) {
      // The unit direction times the wall's distance: for a line of 5 and a wall at 3 the point
      // lies three fifths of the way along.
      hit->point = from + (to - from) / length * *wallDistance;
      hit->distance = *wallDistance;
    }
    return true;
  }
  int bodyChanges = 0;
};

class OrbitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine member already exists by now, so this keeps whatever bridge was current after its
    // construction. TearDown must restore it, because walls goes away with the fixture.
    previous_ = PhysicsBridge::current();
    PhysicsBridge::setCurrent(&walls);
    Input::reset();
    pointer(0, 0, 0);
  }
  void TearDown() override {
    Input::reset();
    PhysicsBridge::setCurrent(previous_);
  }
  static void pointer(float mx, float my, float scroll) {
    Input::setAxis("Mouse X", mx);
    Input::setAxis("Mouse Y", my);
    Input::setAxis("Mouse ScrollWheel", scroll);
  }
  // A camera `distance` from a target at `pivot`, already on its orbit at
  // elevation `pitch` and azimuth `yaw`.
  AllDirectionCamera& orbit(float distance, float pitch = 10, float yaw = 0, Vec3 pivot = Vec3(0)) {
    target = t.engine->createObject("Target");
    target->transform().setPosition(pivot);
    GameObject* o = t.engine->createObject("Camera");
    const Quat r = eulerDegrees({pitch, yaw, 0});
    // Back along the rotated z axis, so the camera faces the pivot: distance 5 with both angles 0
    // gives (0, 0, -5) looking along +z.
    o->transform().setPositionAndRotation(pivot + r * Vec3(0, 0, -distance), r);
    // The object stays off while the component is added and filled in, so its start does not run
    // before target and distance are set. Switching it on has to come last.
    o->setActive(false);
    auto* c = o->addComponent<AllDirectionCamera>();
    c->target = target->ref();
    c->distance = distance;
    o->setActive(true);
    return *c;
  }
  WallBridge walls;
  TestEngine t;
  GameObject* target = nullptr;

 private:
  PhysicsBridge* previous_ = nullptr;
};

TEST_F(OrbitTest, DefaultsMatchTheScenesExpectations) {
  // Built on its own without an object or a scene, so the numbers are the class's initial values.
  AllDirectionCamera c;
  EXPECT_FLOAT_EQ(c.distance, 5);
  EXPECT_FLOAT_EQ(c.xSpeed, 120);
  EXPECT_FLOAT_EQ(c.ySpeed, 120);
  EXPECT_FLOAT_EQ(c.yMinLimit, -20);
  EXPECT_FLOAT_EQ(c.yMaxLimit, 80);
  EXPECT_FLOAT_EQ(c.distanceMin, 0.5f);
  EXPECT_FLOAT_EQ(c.distanceMax, 15);
}

TEST_F(OrbitTest, StartReadsTheOrientation) {
  AllDirectionCamera& c = orbit(5, 25, 140);
  t.frames(1);
  EXPECT_NEAR(c.azimuth(), 140, kEps);
  EXPECT_NEAR(c.elevation(), 25, kEps);
}

struct TurnCase {
  const char* name;
  float distance;
  float expectedDegrees;
};

class OrbitTurnTest : public OrbitTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OrbitTurnTest, PointerXOfOneTurnsByDistanceTimesTwoPointFour) {
  AllDirectionCamera& c = orbit(GetParam().distance, 10, 30);
  pointer(1, 0, 0);
  t.frames(1);
  EXPECT_NEAR(c.azimuth() - 30, GetParam().expectedDegrees, kEps);
  EXPECT_NEAR(c.elevation(), 10, kEps) << "the vertical turn does not follow";
  // The camera sits on its orbit and looks at the target.
  const Transform& tr = c.transform();
  EXPECT_NEAR(glm::distance(tr.position(), Vec3(0)), GetParam().distance, kEps);
  // The target is at the origin, so the direction to it is the negated position.
  EXPECT_NEAR(glm::distance(tr.forward(), glm::normalize(-tr.position())), 0, kEps);
  EXPECT_NEAR(tr.eulerAngles().y, 30 + GetParam().expectedDegrees, 0.01f);
}

// One unit of pointer turns by distance * 120 * 0.02 degrees: 5 gives 12 and 10 gives 24.
INSTANTIATE_TEST_SUITE_P(Distances, OrbitTurnTest,
                         ::testing::Values(TurnCase{"Five", 5, 12}, TurnCase{"Ten", 10, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitTest, PointerYTiltsAgainstItsSignWithoutTheDistance) {
  AllDirectionCamera& c = orbit(10, 10, 0);
  pointer(0, -0.5f, 0);
  t.frames(1);
  // With 120 as the speed this is 10 + 1.2 = 11.2 degrees. The orbit is 10 long, so a distance
  // factor like that of the sideways turn would give 22.
  EXPECT_NEAR(c.elevation(), 10 + 0.5f * 120 * 0.02f, kEps);
}

TEST_F(OrbitTest, ElevationNeverLeavesItsLimits) {
  AllDirectionCamera& c = orbit(5, 10, 0);
  // The first move asks for 10 + 100 * 2.4 = 250 degrees and must end at 80. The large swings
  // later on push hard against both limits.
  const float moves[] = {-100, 3, 250, -0.5f, 40, -40, 1000, -1000, 7, 0};
  for (float my : moves) {
    pointer(0.3f, my, 0);
    t.frames(1);
    EXPECT_GE(c.elevation(), -20 - kEps) << my;
    EXPECT_LE(c.elevation(), 80 + kEps) << my;
  }
}

TEST_F(OrbitTest, ScrollForwardZoomsInWithinItsLimits) {
  AllDirectionCamera& c = orbit(5);
  pointer(0, 0, 0.1f);
  t.frames(1);
  // Scrolling takes off 5 units of distance per unit: 5 - 0.1 * 5 = 4.5. The next two steps would
  // reach -45.5 and 50.5 and stop at the limits 0.5 and 15.
  EXPECT_NEAR(c.distance, 4.5f, kEps);
  pointer(0, 0, 10);
  t.frames(1);
  EXPECT_NEAR(c.distance, 0.5f, kEps);
  pointer(0, 0, -10);
  t.frames(1);
  EXPECT_NEAR(c.distance, 15, kEps);
  EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(0)), 15, kEps);
}

TEST_F(OrbitTest, FollowsAMovingTarget) {
  AllDirectionCamera& c = orbit(5, 0, 0);
  t.frames(1);
  // With both angles 0 the camera stays 5 behind along z, so a target at z = -3 puts it at z = -8.
  target->transform().setPosition({100, 2, -3});
  t.frames(1);
  EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(100, 2, -8)), 0, kEps);
}

TEST_F(OrbitTest, WithoutATargetNothingMoves) {
  AllDirectionCamera& c = orbit(5, 10, 0);
  // Cleared before the first frame. The zero count of casts at the end shows that the camera gives
  // up before it looks for walls.
  c.target.reset();
  const Vec3 at = c.transform().position();
  pointer(1, 1, 1);
  t.frames(3);
  EXPECT_EQ(c.transform().position(), at);
  EXPECT_FLOAT_EQ(c.distance, 5);
  EXPECT_EQ(walls.casts, 0);
}

TEST_F(OrbitTest, StopsPhysicsFromTurningItsBody) {
  GameObject* o = t.engine->createObject("Camera");
  auto* body = o->addComponent<RigidBody>();
  o->addComponent<AllDirectionCamera>();
  EXPECT_FALSE(body->freezeRotation);
  // Taken before the frame, since adding the body may already have been reported; only calls made
  // after this point count. The camera has no target here, so freezing the body does not depend on
  // one.
  const int before = walls.bodyChanges;
  t.frames(1);
  EXPECT_TRUE(body->freezeRotation);
  EXPECT_GT(walls.bodyChanges, before) << "the backend hears of it";
}

struct WallCase {
  const char* name;
  float wall;
  float expectedDistance;
};

class OrbitWallTest : public OrbitTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(OrbitWallTest, PullsInByTheWallsDistanceFromTheTarget) {
  // The pivot is away from the origin, so a distance measured from the world's centre would not
  // match.
  AllDirectionCamera& c = orbit(5, 10, 0, {3, 1, 2});
  walls.wallDistance = GetParam().wall;
  t.frames(1);
  EXPECT_NEAR(c.distance, GetParam().expectedDistance, kEps);
  EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(3, 1, 2)), GetParam().expectedDistance, kEps)
      << "placed at the reduced distance in the same frame";
}

// The hit distance is subtracted from the orbit distance, not used in its place: 5 - 3 = 2 and 5 -
// 1 = 4.
INSTANTIATE_TEST_SUITE_P(Walls, OrbitWallTest,
                         ::testing::Values(WallCase{"AtThree", 3, 2}, WallCase{"AtOne", 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitTest, DistanceDoesNotGrowBackWhenTheWallGoes) {
  AllDirectionCamera& c = orbit(5);
  walls.wallDistance = 3;
  t.frames(1);
  ASSERT_NEAR(c.distance, 2, kEps);
  t.frames(1);
  EXPECT_NEAR(c.distance, 2, kEps) << "nearer than the wall: no more hits";
  walls.wallDistance.reset();
  t.frames(10);
  EXPECT_NEAR(c.distance, 2, kEps);
  // Scrolling back by 0.2 adds 0.2 * 5 = 1, which takes the distance from 2 to 3.
  pointer(0, 0, -0.2f);
  t.frames(1);
  EXPECT_NEAR(c.distance, 3, kEps) << "only scrolling brings it back";
}

TEST_F(OrbitTest, PullInBelowTheNearestZoomIsClampedTheNextFrame) {
  AllDirectionCamera& c = orbit(1);
  // The first frame gives 1 - 0.4 = 0.6. In the second the line of 0.6 still reaches the wall,
  // which leaves 0.2, under the nearest zoom of 0.5.
  walls.wallDistance = 0.4f;
  t.frames(1);
  EXPECT_NEAR(c.distance, 0.6f, kEps);
  t.frames(1);
  EXPECT_NEAR(c.distance, 0.2f, kEps) << "the reduced value stays for this frame";
  t.frames(1);
  // The line ends where the camera stood after the last frame, 0.2 from the target and short of
  // the wall at 0.4. A line of the new length 0.5 would have hit and left 0.1.
  EXPECT_NEAR(c.distance, 0.5f, kEps) << "the zoom step clamps it again; the line is now shorter than the wall";
}

}  // namespace
}  // namespace tr::test
