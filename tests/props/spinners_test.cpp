// Props that turn (Rotate, Obj_Rotator) and props that leave their parent
// (NullParent).
#include <gtest/gtest.h>

#include "level/NullParent.h"
#include "level/Obj_Rotator.h"
#include "level/Rotate.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Steps a real engine and compares object poses before and after, for components that turn their
// object and for one that detaches it. Rotations are compared as an angle in degrees, and a second
// check on a direction pins down the axis. Frames run through t.frames last 0.02 s, so a turn
// given in degrees per second is expected at speed × 0.02 × frames, while Rotate is expected to
// ignore time. Obj_Rotator settings are written with the object inactive, then it is switched on
// and frames run.
constexpr float kEps = 1e-3f;

// The angle (degrees, 0..180) between two rotations.
float angleBetween(Quat a, Quat b) { return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b))); }

class SpinnerTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so objects and time scale set up here
  // end with the test that made them.
  TestEngine t;
};

TEST_F(SpinnerTest, RotateTurnsThirtyDegreesAboutItsOwnXAxisEachFrame) {
  GameObject* o = t.engine->createObject("Wheel");
  // With an unturned wheel, own x and world x would be the same line and a turn about either would
  // pass.
  o->transform().setEulerAngles({0, 90, 0});  // own x axis now points along world -z
  const Quat start = o->transform().rotation();
  o->addComponent<Rotate>();
  t.frames(1);
  EXPECT_NEAR(angleBetween(start, o->transform().rotation()), 30, kEps);
  // A turn about an axis leaves that axis in place, so right() must still point where it did at
  // the start.
  EXPECT_NEAR(glm::distance(o->transform().right(), start * kRight), 0, kEps) << "the axis is its own x";
  t.frames(2);
  // Three frames in all, 3 × 30, measured from the start and not from the previous check.
  EXPECT_NEAR(angleBetween(start, o->transform().rotation()), 90, kEps);
}

TEST_F(SpinnerTest, RotateIsPerFrameWhateverTheFrameLengthOrTimeScale) {
  GameObject* o = t.engine->createObject("Wheel");
  o->addComponent<Rotate>();
  // Anything scaled by game time would get 0 here and not turn at all; the two very different
  // frame lengths rule out unscaled time as well.
  t.engine->time().setTimeScale(0);
  t.engine->frame(0.5);
  EXPECT_NEAR(angleBetween(identityQuat(), o->transform().rotation()), 30, kEps);
  t.engine->frame(0.001);
  EXPECT_NEAR(angleBetween(identityQuat(), o->transform().rotation()), 60, kEps);
}

struct AxisCase {
  const char* name;
  WhichAxis axis;
  Vec3 fixedDirection;  // a local direction the turn leaves in place
};

class ObjRotatorAxisTest : public SpinnerTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(ObjRotatorAxisTest, ThreeDimensionalTurnsSpeedDegreesPerSecondAboutItsAxis) {
  GameObject* o = t.engine->createObject("Prop");
  // The 45° yaw moves own x and z off the world axes, so for those two cases a turn about the
  // world axis would fail the direction check.
  o->transform().setEulerAngles({0, 45, 0});
  const Quat start = o->transform().rotation();
  o->setActive(false);
  auto* r = o->addComponent<Obj_Rotator>();
  r->whichAxis = GetParam().axis;
  r->transformType = TransformType::ThreeDimensional;
  r->speed = 90;
  o->setActive(true);
  // 25 frames × 0.02 s × 90 degrees per second = 45 degrees.
  t.frames(25);  // 0.5 s
  const Quat now = o->transform().rotation();
  // The pose is the product of 25 small turns, so rounding adds up; the tolerance is ten times
  // kEps.
  EXPECT_NEAR(angleBetween(start, now), 45, 0.01f);
  // The angle alone would be 45 for a turn about any axis. Only the right axis also leaves this
  // direction where it was.
  EXPECT_NEAR(glm::distance(now * GetParam().fixedDirection, start * GetParam().fixedDirection), 0, kEps);
}

INSTANTIATE_TEST_SUITE_P(Axes, ObjRotatorAxisTest,
                         ::testing::Values(AxisCase{"X", WhichAxis::X, kRight}, AxisCase{"Y", WhichAxis::Y, kUp},
                                           AxisCase{"Z", WhichAxis::Z, kForward}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, ObjRotatorRectTurnsTheRectangleInItsPlane) {
  GameObject* o = t.engine->createObject("Icon");
  auto* rect = o->addComponent<RectTransform>();
  o->setActive(false);
  auto* r = o->addComponent<Obj_Rotator>();
  r->transformType = TransformType::Rect;
  r->whichAxis = WhichAxis::Z;
  r->speed = -100;
  o->setActive(true);
  t.frames(10);  // 0.2 s
  // -100 × 0.2 s = -20 degrees, which the rectangle holds as 340: a negative turn wraps round to
  // the positive side.
  EXPECT_NEAR(rect->rotation, 340, kEps);
  EXPECT_NEAR(angleBetween(identityQuat(), o->transform().rotation()), 0, kEps) << "the 3D transform stays";
}

TEST_F(SpinnerTest, ObjRotatorStopsWithGameTime) {
  GameObject* o = t.engine->createObject("Prop");
  o->setActive(false);
  auto* r = o->addComponent<Obj_Rotator>();
  r->transformType = TransformType::ThreeDimensional;
  r->speed = 90;
  o->setActive(true);
  // At normal speed these ten frames would turn the object by 90 × 0.2 = 18 degrees.
  t.engine->time().setTimeScale(0);
  t.frames(10);
  EXPECT_NEAR(angleBetween(identityQuat(), o->transform().rotation()), 0, kEps);
}

TEST_F(SpinnerTest, ObjRotatorSettingsLoadFromAScene) {
  // The scene file gives both enums as plain numbers: whichAxis 2 loads as Z and transformType 1
  // as ThreeDimensional. Reordering the enums would change what existing scenes mean.
  t.writeScene("S", {{"objects",
                      {{{"name", "Mill"},
                        {"components",
                         {{{"type", "Obj_Rotator"}, {"whichAxis", 2}, {"transformType", 1}, {"speed", 50}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto* r = t.world().find("Mill")->getComponent<Obj_Rotator>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->whichAxis, WhichAxis::Z);
  EXPECT_EQ(r->transformType, TransformType::ThreeDimensional);
  EXPECT_FLOAT_EQ(r->speed, 50);
}

TEST_F(SpinnerTest, NullParentDetachesAtFirstRunKeepingItsWorldPose) {
  GameObject* parent = t.engine->createObject("Train");
  parent->transform().setPosition({10, 0, 5});
  parent->transform().setEulerAngles({0, 90, 0});
  GameObject* child = t.engine->createObject("Point", parent->ref());
  // The parent's yaw takes local z to world x, so the child stands at (14, 1, 5) in the world.
  // Detaching without converting the pose would leave it at (0, 1, 4).
  child->transform().setLocalPosition({0, 1, 4});
  child->addComponent<NullParent>();
  const Vec3 world = child->transform().position();
  const Quat rot = child->transform().rotation();
  EXPECT_EQ(child->parent(), parent->ref()) << "still attached until it first runs";
  t.frames(1);
  EXPECT_FALSE(child->parent());
  EXPECT_NEAR(glm::distance(child->transform().position(), world), 0, kEps);
  EXPECT_NEAR(angleBetween(child->transform().rotation(), rot), 0, kEps);
  parent->transform().setPosition({-50, 0, 0});
  EXPECT_NEAR(glm::distance(child->transform().position(), world), 0, kEps) << "no longer moves with it";
}

TEST_F(SpinnerTest, NullParentStaysInItsScene) {
  t.writeScene("S", {{"objects",
                      {{{"name", "Train"},
                        {"children", {{{"name", "Point"}, {"components", {{{"type", "NullParent"}}}}}}}}}}});
  // An explicit empty array, since a bare pair of braces would become JSON null.
  t.writeScene("Next", {{"objects", nlohmann::json::array()}});
  t.setScenes({"S", "Next"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  GameObject* point = t.world().find("Point");
  ASSERT_NE(point, nullptr);
  // The raw pointer must not be used once the scene is replaced; the reference can still be asked
  // and turns false when its object is gone.
  ObjectRef ref = point->ref();
  EXPECT_FALSE(point->parent());
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  EXPECT_FALSE(ref) << "a detached object still goes with its scene";
}

}  // namespace
}  // namespace tr::test
