// Game time: the engine-wide time scale (survives scene loads), the scaled
// and real length of the current frame, the game and real clocks, and the
// fixed physics step of 0.02 s of game time with its one accumulator.
// Owned by the Engine; main thread only.
#pragma once
#include <cstdint>

namespace tr {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;  // a long frame drops the rest instead of spiralling

  // The current engine's clock (null when no engine runs).
  static Time* current();

  float timeScale() const { return scale_; }
  void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }

  // Length of this frame in game seconds; inside a fixed step, the step.
  float deltaTime() const { return inFixed_ ? kFixedStep : dt_; }
  float unscaledDeltaTime() const { return udt_; }
  float fixedDeltaTime() const { return kFixedStep; }
  double time() const { return time_; }          // game clock, follows the scale
  double realTime() const { return realTime_; }  // unaffected by the scale
  uint64_t frameCount() const { return frames_; }
  bool inFixedStep() const { return inFixed_; }

  // Called by the main loop: starts a frame of `realSeconds` and returns how
  // many fixed steps it holds.
  int beginFrame(double realSeconds) {
    udt_ = float(realSeconds);
    dt_ = float(realSeconds * scale_);
    realTime_ += realSeconds;
    ++frames_;
    accumulator_ += dt_;
    int steps = 0;
    while (accumulator_ >= kFixedStep - 1e-7 && steps < kMaxStepsPerFrame) {
      accumulator_ -= kFixedStep;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ > kFixedStep) accumulator_ = 0;
    return steps;
  }
  void beginFixedStep() {
    inFixed_ = true;
    fixedTime_ += kFixedStep;
  }
  void endFixedStep() { inFixed_ = false; }
  // The game clock advances once per frame, right after beginFrame and
  // before the frame's fixed steps and updates, so every moment of a frame
  // (fixedUpdate included) reads the same time(), the end of that frame.
  void advanceGameClock() { time_ += dt_; }

 private:
  float scale_ = 1.f;
  float dt_ = 0, udt_ = 0;
  double time_ = 0, realTime_ = 0, fixedTime_ = 0;
  double accumulator_ = 0;
  uint64_t frames_ = 0;
  bool inFixed_ = false;
};

}  // namespace tr
