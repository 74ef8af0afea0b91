/*
 * Turns the platform's reports into a per-engine queue that the game drains through poll(). A
 * background flag, changed as reports arrive, filters out repeated ones.
 */
#include "platform/os/app_moments.h"

#include <deque>

#include "platform/core/engine_local.h"

namespace tr {
namespace {

struct MomentQueue {
  std::deque<AppMoment> queue;
  bool background = false;
};

MomentQueue& q() { return engineLocal<MomentQueue>(); }

}  // namespace

const char* appMomentName(AppMoment m) {
  switch (m) {
    case AppMoment::Background: return "background";
    case AppMoment::Foreground: return "foreground";
    case AppMoment::LowMemory: return "low memory";
  }
  return "?";
}

void AppMoments::reportBackground() {
  if (q().background) return;
  q().background = true;
  q().queue.push_back(AppMoment::Background);
}

void AppMoments::reportForeground() {
  // The flag starts false, so a Foreground reported at startup queues nothing.
  if (!q().background) return;
  q().background = false;
  q().queue.push_back(AppMoment::Foreground);
}

// Not filtered: two reports give two entries.
void AppMoments::reportLowMemory() { q().queue.push_back(AppMoment::LowMemory); }

bool AppMoments::poll(AppMoment* out) {
  if (q().queue.empty()) return false;
  // With a null out the oldest moment is still removed.
  if (out) *out = q().queue.front();
  q().queue.pop_front();
  return true;
}

// Follows the latest report, so it can be true before poll() has delivered the Background.
bool AppMoments::inBackground() { return q().background; }

size_t AppMoments::pending() { return q().queue.size(); }

}  // namespace tr
