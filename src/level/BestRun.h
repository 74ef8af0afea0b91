// The level's run clock and its best run. Times the run from the level's
// first frame to the finish (game time; a paused level's clock stands),
// records the car's pose at 10 Hz, and at the finish keeps the best time
// ("BestTime" + mode + "_" + level, whole ms), the most stars earned
// ("Stars" + mode + "_" + level, against the level's par; see
// state/run_records.h) and, for a new
// best, the run itself as the level's ghost (GhostShelf). The HUD, the
// complete panel and the ghost car read it.
#pragma once
#include <string>
#include <vector>

#include "level/GhostRun.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class GameManager;

class BestRun : public Component {
 public:
  TR_COMPONENT(BestRun)
  Ref<GameManager> gameManager;

  // "m:ss.cc" (hundredths; tenths with `tenths`).
  static std::string formatTime(int ms, bool tenths = false);

  // Seconds of this run so far (frozen at the finish).
  double seconds() const { return clock_; }
  bool finished() const { return finished_; }
  // The best time stored when this run started, ms; 0 when there is none.
  int bestBeforeMs() const { return bestBeforeMs_; }
  // After the finish: this run's time, whether it beat the best, its stars.
  int timeMs() const { return timeMs_; }
  bool newBest() const { return newBest_; }
  int stars() const { return stars_; }
  int parSeconds() const { return par_; }
  // The poses recorded so far.
  const GhostRun& recording() const { return run_; }

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<BestRun>& t);

 private:
  GhostPose carPose() const;
  void record(const GhostPose& now);
  void finish(const GhostPose& now);
  bool paused() const;

  GhostRun run_;
  bool started_ = false, finished_ = false, newBest_ = false;
  double clock_ = 0, lastClock_ = 0;
  GhostPose last_;
  int mode_ = 0, level_ = 0, bestBeforeMs_ = 0, timeMs_ = 0, stars_ = 0, par_ = 0;
};

}  // namespace tr
