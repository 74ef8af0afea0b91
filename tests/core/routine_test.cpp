#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

class Timer : public Component {
 public:
  TR_COMPONENT(Timer)
  int gameDone = 0, realDone = 0, steps = 0, condDone = 0;
  bool flag = false;
  int waits = 0;
  Routine GameWait() {
    co_await waitSeconds(1);
    ++gameDone;
  }
  Routine RealWait() {
    co_await waitRealSeconds(1);
    ++realDone;
  }
  Routine Forever() {
    for (;;) {
      co_await nextFrame();
      ++steps;
    }
  }
  Routine Cond() {
    co_await waitUntil([this] { return flag; });
    ++condDone;
  }
  Routine Inner() {
    co_await waitSeconds(0.5);
    ++waits;
  }
  Routine Outer() {
    co_await Inner();
    ++waits;
  }
  int hides = 0;
  void Hide() { ++hides; }
  static void reflect(TypeBuilder<Timer>& t) {
    t.routine("GameWait", &Timer::GameWait).routine("Forever", &Timer::Forever).op("Hide", &Timer::Hide);
  }
};
TR_REGISTER(Timer)

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeScene("A", {{"objects", {{{"name", "T"}, {"components", {{{"type", "Timer"}}}}}}}});
    t.writeScene("B", {{"objects", json::array()}});
    t.setScenes({"A", "B"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    timer = t.world().find("T")->getComponent<Timer>();
  }
  using json = nlohmann::json;
  TestEngine t;
  Timer* timer = nullptr;
};

TEST_F(RoutineTest, GameTimeFollowsScaleRealTimeDoesNot) {
  t.engine->time().setTimeScale(0.00001f);
  timer->startRoutine(timer->GameWait());
  timer->startRoutine(timer->RealWait());
  t.frames(60);  // 1.2 s real
  EXPECT_EQ(timer->realDone, 1);
  EXPECT_EQ(timer->gameDone, 0) << "game time barely moves at 0.00001";
  t.engine->time().setTimeScale(1);
  t.frames(50);
  EXPECT_EQ(timer->gameDone, 1);
}

TEST_F(RoutineTest, StartedByNameAndStopAll) {
  ASSERT_TRUE(timer->startRoutine("Forever"));
  ASSERT_TRUE(timer->startRoutine("GameWait"));
  t.frames(3);
  EXPECT_EQ(timer->steps, 3);
  timer->stopAllRoutines();
  t.frames(60);
  EXPECT_EQ(timer->steps, 3);
  EXPECT_EQ(timer->gameDone, 0);
  EXPECT_FALSE(timer->startRoutine("NoSuch"));
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsStopWhenSceneUnloads) {
  timer->startRoutine("Forever");
  timer->invoke("Hide", 0.5f);
  t.engine->scenes().loadScene(1);
  t.frames(1);
  EXPECT_EQ(t.engine->scheduler().routineCount(), 0u);
  EXPECT_EQ(t.engine->scheduler().pendingCalls(), 0u);
  t.frames(50);  // nothing runs on the dead component (ASan would see it)
}

TEST_F(RoutineTest, ConditionAndNestedRoutine) {
  timer->startRoutine(timer->Cond());
  timer->startRoutine(timer->Outer());
  t.frames(5);
  EXPECT_EQ(timer->condDone, 0);
  timer->flag = true;
  t.frames(1);
  EXPECT_EQ(timer->condDone, 1);
  t.frames(30);
  EXPECT_EQ(timer->waits, 2);
}

TEST_F(RoutineTest, TwoPendingDelayedCallsOfOneNameBothRun) {
  timer->invoke("Hide", 1.5f);
  t.frames(50);  // 1 s
  timer->invoke("Hide", 1.5f);
  t.frames(25);  // 1.5 s: the first is due
  EXPECT_EQ(timer->hides, 1);
  t.frames(50);  // 2.5 s: the second is due
  EXPECT_EQ(timer->hides, 2);
}

TEST_F(RoutineTest, DelayedCallFollowsTimeScaleAndZeroDelayWaitsForTheNextPass) {
  timer->invoke("Hide", 0);
  EXPECT_EQ(timer->hides, 0) << "not at once";
  t.frames(1);
  EXPECT_EQ(timer->hides, 1);
  t.engine->time().setTimeScale(0);
  timer->invoke("Hide", 0.1f);
  t.frames(100);
  EXPECT_EQ(timer->hides, 1);
  t.engine->time().setTimeScale(1);
  t.frames(5);
  EXPECT_EQ(timer->hides, 2);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  timer->startRoutine("Forever");
  t.frames(2);
  timer->gameObject().setActive(false);
  t.frames(2);
  timer->gameObject().setActive(true);
  t.frames(2);
  EXPECT_EQ(timer->steps, 2);
}

}  // namespace
}  // namespace tr::test
