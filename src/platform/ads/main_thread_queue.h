// The ad networks' main-thread facility: actions posted from any thread
// (the primary network's initialisation callback arrives on a worker
// thread) run on the engine's main loop at the start of the next frame,
// before the components' start and update, in the order they were posted.
// An action posted while the queue runs waits for the next frame, so no
// action ever runs inside a component's callback or inside another action.
#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tr {

class MainThreadQueue {
 public:
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

  // Any thread.
  void post(std::function<void()> action);
  size_t pending() const;

  // Main thread (the engine, through AdPlatform::beginFrame): runs what was
  // posted before this call. An action that throws is logged and the rest
  // still run. Returns how many ran.
  size_t runPending();

  // The thread that created the queue (the engine's main thread).
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
  std::thread::id mainThreadId() const { return mainThread_; }

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> actions_;
  std::thread::id mainThread_;
};

}  // namespace tr
