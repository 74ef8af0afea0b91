#include "platform/window/frame_pacer.h"

#include <thread>

namespace tr {

FramePacer::FramePacer(double hz, Now now, SleepUntil sleepUntil)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (hz > 0 ? hz : kDefaultHz)))),
      now_(now ? std::move(now) : Now([] { return Clock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil)
                             : SleepUntil([](Clock::time_point t) { std::this_thread::sleep_until(t); })) {}

void FramePacer::wait() {
  const Clock::time_point now = now_();
  if (next_ == Clock::time_point{} || now >= next_) {
    // The first frame, or one that used its whole slot: no sleep, and the
    // next slot counts from here.
    next_ = now + period_;
    return;
  }
  sleepUntil_(next_);
  next_ += period_;
}

}  // namespace tr
