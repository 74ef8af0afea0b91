// Drives levels on the autopilot to see that they can be completed: loads
// the level scene for a stored mode and level, lets the car drive its
// route, and reports how it ended. Used by `tarmac-run --check-levels` and
// by the test suite's sample of levels.
#pragma once
#include <string>

namespace tr {

class Engine;

struct LevelCheckOptions {
  double maxSeconds = 180;   // game time before the level counts as failed
  double stuckSeconds = 20;  // failed early when the car moves less than 2 m in this long
};

struct LevelCheckResult {
  int mode = 0, level = 0;
  bool complete = false;
  double seconds = 0;  // game time from the level start to the outcome
  int hits = 0;        // hits the car took
  int coins = 0;       // coins picked up
  int par = 0;         // the level's par time, whole seconds (LevelPar.h)
  std::string why;     // for a failure: what ended it

  // A completion slower than par: par asks for more than the autopilot's clean run.
  bool parBelowTime() const { return complete && seconds > par; }
  // "mode M level L: complete|failed in T s, par P s, hits H, coins C"
  std::string line() const;
};

// The engine must have its build list; physics must be installed for the
// car to move. Stores "Mode" and "Level" and loads the level scene at once.
LevelCheckResult checkLevel(Engine& engine, int mode, int level, const LevelCheckOptions& options = {});

}  // namespace tr
