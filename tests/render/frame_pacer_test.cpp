// The frame cap of windowed runs, on a clock of the test's own: a quick
// frame sleeps out its slot, a slow one does not, and a late frame never
// earns a burst of unslept frames after it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/window/frame_pacer.h"

namespace tr::test {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

class FramePacerTest : public ::testing::Test {
 protected:
  FramePacer pacer(double hz) {
    return FramePacer(
        hz, [this] { return now; },
        [this](Clock::time_point t) {
          sleeps.push_back(std::chrono::duration_cast<milliseconds>(t - now).count());
          now = t;
        });
  }
  // A frame that takes `ms` of work, then the pacer.
  void frame(FramePacer& p, int ms) {
    now += milliseconds(ms);
    p.wait();
  }
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
  std::vector<long> sleeps;  // milliseconds slept per sleep
};

struct RateCase {
  double hz;
  long periodMs;
};
class FramePacerRate : public FramePacerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FramePacerRate, PacesAtTheDisplayRateOrSixtyWhenUnknown) {
  FramePacer p = pacer(GetParam().hz);
  EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.period()).count(), GetParam().periodMs);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerRate,
                         ::testing::Values(RateCase{60, 16}, RateCase{120, 8}, RateCase{0, 16}, RateCase{-5, 16},
                                           RateCase{30, 33}));

TEST_F(FramePacerTest, AQuickFrameSleepsOutItsSlot) {
  FramePacer p = pacer(50);  // 20 ms slots
  frame(p, 1);               // the first frame starts the schedule
  EXPECT_TRUE(sleeps.empty());
  frame(p, 5);
  frame(p, 5);
  EXPECT_EQ(sleeps, (std::vector<long>{15, 15}));
}

TEST_F(FramePacerTest, ASlowFrameDoesNotSleepAndIsNotMadeUpFor) {
  FramePacer p = pacer(50);
  frame(p, 1);
  frame(p, 70);  // three slots late
  EXPECT_TRUE(sleeps.empty());
  frame(p, 5);  // the next slot counts from the late frame, not from the old schedule
  EXPECT_EQ(sleeps, (std::vector<long>{15}));
}

}  // namespace
}  // namespace tr::test
