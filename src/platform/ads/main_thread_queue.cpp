/*
 * Hands work from any thread to the thread that calls runPending(), through a list guarded by one
 * mutex.
 */
#include "platform/ads/main_thread_queue.h"

#include <exception>

#include "platform/core/log.h"

namespace tr {

void MainThreadQueue::post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard<std::mutex> l(mu_);
  actions_.push_back(std::move(action));
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> l(mu_);
  return actions_.size();
}

size_t MainThreadQueue::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> l(mu_);
    // Swapping under the lock lets the actions run without it, so one that calls post() neither
    // deadlocks nor joins this batch.
    batch.swap(actions_);
  }
  for (auto& a : batch) {
    try {
      a();
    } catch (const std::exception& e) {
      Log::error("AdPlatform", std::string("a main-thread action failed: ") + e.what());
    } catch (...) {
      Log::error("AdPlatform", "a main-thread action failed");
    }
  }
  return batch.size();
}

}  // namespace tr
