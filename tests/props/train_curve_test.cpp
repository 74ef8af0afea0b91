// Path following of TrainCurve and the node lookup of PathPassenger.
#include <gtest/gtest.h>

#include "level/PathPassenger.h"
#include "level/TrainCurve.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Follows a train along a path frame by frame and compares its position with values worked out by
// hand. A frame covers the share seconds × speed of the way left to the current point, at most all
// of it. Whether the point counts as reached depends on the distance before that move, so
// currentPos changes in the frame that starts within reach. The path refers to point objects,
// which train() creates before the train itself. The last tests look up nodes by id and need no
// frames.
constexpr float kEps = 1e-4f;

class TrainCurveTest : public ::testing::Test {
 protected:
  // A train at `from` following points at `points`, fields at their defaults.
  TrainCurve& train(Vec3 from, std::vector<Vec3> points) {
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* p = t.engine->createObject("Point" + std::to_string(i));
      p->transform().setPosition(points[i]);
      // The list is not cleared between calls, so a second train in one test would also get the
      // first one's points.
      pointRefs.push_back(p->ref());
    }
    GameObject* o = t.engine->createObject("Train");
    o->transform().setPosition(from);
    auto* c = o->addComponent<TrainCurve>();
    c->path = pointRefs;
    return *c;
  }
  Vec3 pos(const TrainCurve& c) { return c.transform().position(); }
  void frame(double seconds) { t.engine->frame(seconds); }
  TestEngine t;
  std::vector<ObjectRef> pointRefs;
};

TEST_F(TrainCurveTest, DefaultsMatchTheScenesExpectations) {
  // Made without an object, so only its fields may be read.
  TrainCurve c;
  EXPECT_FLOAT_EQ(c.speed, 5);
  EXPECT_EQ(c.currentPos, 0);
  EXPECT_FLOAT_EQ(c.reachDist, 1);
}

TEST_F(TrainCurveTest, EachFrameCoversAShareOfTheRemainingWay) {
  TrainCurve& c = train({0, 0, 0}, {{10, 0, 0}});
  // 0.02 s × speed 5 = a tenth of what is left, each frame
  const float expected[] = {1.0f, 1.9f, 2.71f, 3.439f};
  // Each value builds on the one before: 1 + 9 × 0.1 = 1.9, then 1.9 + 8.1 × 0.1 = 2.71.
  for (float x : expected) {
    frame(0.02);
    EXPECT_NEAR(pos(c).x, x, kEps);
    EXPECT_NEAR(pos(c).y, 0, kEps);
    EXPECT_NEAR(pos(c).z, 0, kEps);
  }
  EXPECT_EQ(c.currentPos, 0) << "still 6.5 m away";
}

TEST_F(TrainCurveTest, TurnsToFaceThePoint) {
  TrainCurve& c = train({0, 0, 0}, {{0, 0, -10}, {10, 0, -10}});
  // The train moves straight at the point and stops well short of it, so the direction is the same
  // before and after the move.
  frame(0.02);
  EXPECT_NEAR(glm::distance(c.transform().forward(), Vec3(0, 0, -1)), 0, kEps);
}

struct LandingCase {
  const char* name;
  // At speed 5, 0.2 s gives a share of exactly 1 and 0.5 s a share of 2.5, which has to be capped
  // at 1.
  double frameSeconds;
};

class TrainLandingTest : public TrainCurveTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(TrainLandingTest, SpeedFiveLandsOnThePointInOneLongFrame) {
  TrainCurve& c = train({0, 0, 0}, {{20, 4, -8}, {0, 0, 50}});
  frame(GetParam().frameSeconds);
  // Without the cap the half-second case would shoot past to (50, 10, -20).
  EXPECT_NEAR(glm::distance(pos(c), Vec3(20, 4, -8)), 0, kEps);
  EXPECT_EQ(c.currentPos, 0) << "it was far away at the start of the frame, so the point is not reached yet";
  frame(0.02);
  EXPECT_EQ(c.currentPos, 1) << "within reach at the start of the next frame";
}

INSTANTIATE_TEST_SUITE_P(Frames, TrainLandingTest,
                         ::testing::Values(LandingCase{"PointTwoSeconds", 0.2}, LandingCase{"HalfASecond", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainCurveTest, ReachedMeansWithinReachAtTheStartOfTheFrame) {
  // The distance equals reachDist exactly, so this fails if the comparison leaves out the limit
  // itself.
  TrainCurve& c = train({0, 0, 0}, {{1, 0, 0}, {5, 0, 0}});
  frame(0.02);  // d = 1 = reachDist: counts, even though the object moved only a tenth
  EXPECT_EQ(c.currentPos, 1);
  EXPECT_NEAR(pos(c).x, 0.1f, kEps);
  frame(0.02);  // now heads for point 1
  // 4.9 is left to point 1 and a tenth of it is covered, ending at 0.59.
  EXPECT_NEAR(pos(c).x, 0.1f + 4.9f * 0.1f, kEps);
}

TEST_F(TrainCurveTest, AfterTheLastPointItStartsAgainAtZero) {
  TrainCurve& c = train({10, 0, 10}, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  // The train already stands on the last point, so the first frame counts it as reached.
  c.currentPos = 2;
  frame(0.02);
  EXPECT_EQ(c.currentPos, 0);
  frame(0.02);
  EXPECT_LT(pos(c).x, 10.f) << "heading back to point 0";
  EXPECT_LT(pos(c).z, 10.f);
}

TEST_F(TrainCurveTest, LoopsThePathForever) {
  TrainCurve& c = train({0, 0, 0}, {{0, 0, 0}, {8, 0, 0}, {8, 0, 8}, {0, 0, 8}});
  std::vector<int> visited;
  for (int i = 0; i < 2000; ++i) {
    frame(0.02);
    // Records changes only; the train spends many frames on each leg with the same currentPos.
    if (visited.empty() || visited.back() != c.currentPos) visited.push_back(c.currentPos);
  }
  // Nine entries are eight changes, two full rounds of the four points.
  ASSERT_GE(visited.size(), 9u);
  for (size_t i = 0; i + 1 < visited.size(); ++i) EXPECT_EQ(visited[i + 1], (visited[i] + 1) % 4) << i;
}

TEST_F(TrainCurveTest, OnePointPathKeepsApproachingThatPoint) {
  TrainCurve& c = train({30, 0, 0}, {{0, 0, 0}});
  float last = 30;
  for (int i = 0; i < 200; ++i) {
    frame(0.02);
    // The next index after the only point is again 0, so reaching it must neither leave the path
    // nor stop the approach.
    ASSERT_EQ(c.currentPos, 0);
    const float d = glm::length(pos(c));
    // The margin allows for rounding once the distance is close to zero.
    ASSERT_LE(d, last + kEps);
    last = d;
  }
  // A tenth less each frame leaves 30 × 0.9^200, about 2e-8.
  EXPECT_LT(last, 1e-3f);
}

TEST_F(TrainCurveTest, StandsStillWhileGameTimeStandsStill) {
  TrainCurve& c = train({0, 0, 0}, {{10, 0, 0}});
  t.engine->time().setTimeScale(0);
  frame(0.02);
  EXPECT_EQ(pos(c), Vec3(0));
}

TEST_F(TrainCurveTest, ScenePositionOutsideThePathStartsAtZero) {
  TrainCurve& c = train({0, 0, 0}, {{10, 0, 0}, {0, 0, 10}});
  // The path has two points, so 7 used as it stands would read past the end. Taken as 0, the first
  // frame covers a tenth of the way to (10, 0, 0).
  c.currentPos = 7;
  frame(0.02);
  EXPECT_NEAR(pos(c).x, 1.f, kEps);
}

TEST_F(TrainCurveTest, EmptyPathIsLoggedOnceAndNothingMoves) {
  TrainCurve& c = train({3, 0, 0}, {});
  LogCapture log;
  frame(0.02);
  frame(0.02);
  EXPECT_EQ(pos(c), Vec3(3, 0, 0));
  int errors = 0;
  // Counts the lines, because finding the text would not tell one error from one per frame.
  for (auto& l : log.lines())
    if (l.level == LogLevel::Error && l.message.find("no points") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(TrainCurveTest, FollowsPointsThatMove) {
  TrainCurve& c = train({0, 0, 0}, {{10, 0, 0}});
  // Moved after the path was set: the train must read the point's position during the frame, not
  // when the path was filled.
  pointRefs[0]->transform().setPosition({0, 0, 10});
  frame(0.02);
  EXPECT_NEAR(glm::distance(pos(c), Vec3(0, 0, 1)), 0, kEps);
}

TEST(PathPassengerTest, GivesTheWorldPositionOfANode) {
  TestEngine t;
  GameObject* parent = t.engine->createObject("Line");
  parent->transform().setPosition({100, 0, 0});
  GameObject* a = t.engine->createObject("A", parent->ref());
  a->transform().setLocalPosition({1, 2, 3});
  GameObject* b = t.engine->createObject("B");
  b->transform().setPosition({-4, 0, 9});
  auto* p = parent->addComponent<PathPassenger>();
  p->nodes = {a->ref(), b->ref()};
  // The node's local x of 1 is added to its parent's 100.
  EXPECT_NEAR(glm::distance(p->GetNodepos(0), Vec3(101, 2, 3)), 0, kEps);
  EXPECT_NEAR(glm::distance(p->GetNodepos(1), Vec3(-4, 0, 9)), 0, kEps);
}

TEST(PathPassengerTest, InvalidIdIsLoggedAndGivesItsOwnPosition) {
  TestEngine t;
  GameObject* o = t.engine->createObject("Line");
  o->transform().setPosition({5, 6, 7});
  auto* p = o->addComponent<PathPassenger>();
  p->nodes = {o->ref()};
  LogCapture log;
  // One id past the end and one below zero; with a single node only 0 is valid.
  EXPECT_EQ(p->GetNodepos(3), Vec3(5, 6, 7));
  EXPECT_EQ(p->GetNodepos(-1), Vec3(5, 6, 7));
  EXPECT_TRUE(log.contains("no path node 3", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
