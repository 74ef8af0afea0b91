// Timed routines on C++20 coroutines. A routine is a member function
// returning Routine that suspends at co_await on one of the waits below; the
// engine resumes it once per frame, after the frame's updates, when its wait
// is over. Routines belong to the component that started them and stop when
// it is destroyed, its object is deactivated or its scene unloads.
//
//   Routine Loadding() {
//     co_await waitSeconds(3);   // game time: follows the time scale
//     ...
//   }
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace tr {

using RoutineId = uint64_t;  // 0 = none

// Something that completes later on the main loop (a download, say).
struct AsyncOp {
  bool done = false;
};

struct Wait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, Op, Routine };
  Kind kind = Kind::NextFrame;
  double seconds = 0;  // for GameSeconds and RealSeconds, from the moment of waiting
  std::function<bool()> condition;
  std::shared_ptr<AsyncOp> op;
  RoutineId routine = 0;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    bool hasWait = false;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type* p;
      Wait w;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {
        p->wait = std::move(w);
        p->hasWait = true;
      }
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(Wait w) { return Awaiter{this, std::move(w)}; }
    Awaiter await_transform(Routine&& r);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return bool(h_); }

 private:
  Handle h_;
};

Wait nextFrame();
Wait waitSeconds(double gameSeconds);
Wait waitRealSeconds(double realSeconds);
Wait waitUntil(std::function<bool()> condition);
Wait waitFor(std::shared_ptr<AsyncOp> op);

}  // namespace tr
