// Drives levels to see that they can be completed: loads the level scene
// for a stored mode and level, lets a driver take the car along its route
// (the autopilot, fast and exact; or the human-paced driver, held to what
// a person at a keyboard does), and reports how it ended. Used by
// `tarmac-run --check-levels` and by the test suite's samples of levels.
#pragma once
#include <string>
#include <vector>

#include "level/HumanDriver.h"

namespace tr {

class Engine;

enum class CheckDriver { Autopilot, Human };

struct LevelCheckOptions {
  CheckDriver driver = CheckDriver::Autopilot;
  double maxSeconds = 180;   // game time before the level counts as failed
  double stuckSeconds = 20;  // failed early when the car moves less than 2 m in this long
  HumanDriverLimits human;   // the human-paced driver's limits
};

struct LevelCheckResult {
  int mode = 0, level = 0;
  bool complete = false;
  double seconds = 0;  // game time from the level start to the outcome
  int hits = 0;        // hits the car took
  int coins = 0;       // coins picked up
  int recoveries = 0;  // times the car was put back on the road (R, or a fall)
  int par = 0;         // the level's par time, whole seconds (LevelPar.h)
  bool parChecked = true;  // the autopilot's run: par must not be below its time
  std::string why;     // for a failure: what ended it

  // The report's row: "mode M level L: complete|failed in T s, hits H,
  // coins C, recoveries R", then " (why)" for a failure. Fields go in the
  // order of `fields()`, so a new one is one more entry there.
  std::string line() const;
  // An autopilot's completion slower than par: par asks for more than a clean run.
  bool parBelowTime() const { return parChecked && complete && seconds > par; }
  // The row's "name value" fields after the outcome, in order.
  std::vector<std::string> fields() const;
};

// The engine must have its build list; physics must be installed for the
// car to move. Stores "Mode" and "Level" and loads the level scene at once.
LevelCheckResult checkLevel(Engine& engine, int mode, int level, const LevelCheckOptions& options = {});

}  // namespace tr
