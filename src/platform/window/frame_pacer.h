// Keeps a windowed run at most at the display's rate: after each presented
// frame, wait() sleeps until the next slot of the period. Where vsync
// blocks the swap the frame already took its slot and nothing sleeps; where
// vsync is unavailable (the off-screen driver, some remote displays) this is
// what keeps an idle menu from spinning a core. A frame that runs late
// starts the schedule again from now, so late frames are never followed by
// a burst of unslept ones.
#pragma once
#include <chrono>
#include <functional>

namespace tr {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The clock and the sleep are given by tests; the defaults are the real ones.
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  // `hz` <= 0 (unknown) paces at kDefaultHz.
  explicit FramePacer(double hz, Now now = {}, SleepUntil sleepUntil = {});
  static constexpr double kDefaultHz = 60;

  // Call once after each presented frame.
  void wait();
  Clock::duration period() const { return period_; }

 private:
  Clock::duration period_;
  Now now_;
  SleepUntil sleepUntil_;
  Clock::time_point next_{};  // the start of the next slot; empty before the first frame
};

}  // namespace tr
