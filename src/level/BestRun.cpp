#include "level/BestRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/GhostShelf.h"
#include "level/LevelPar.h"
#include "level/generator/level_generator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "state/modes.h"
#include "state/pref_keys.h"
#include "state/run_records.h"
#include "state/game_session.h"

namespace tr {
TR_REGISTER(BestRun)

void BestRun::reflect(TypeBuilder<BestRun>& t) { t.field("gameManager", &BestRun::gameManager); }

std::string BestRun::formatTime(int ms, bool tenths) {
  ms = std::max(ms, 0);
  int minutes = ms / 60000, secs = ms / 1000 % 60, part = tenths ? ms / 100 % 10 : ms / 10 % 100;
  char buf[32];
  std::snprintf(buf, sizeof buf, tenths ? "%d:%02d.%01d" : "%d:%02d.%02d", minutes, secs, part);
  return buf;
}

void BestRun::start() {
  mode_ = Prefs::getInt(keys::Mode);
  level_ = Prefs::getInt(keys::Level);
  bestBeforeMs_ = std::max(0, Prefs::getInt(records::bestTimeKey(mode_, level_)));
  run_ = GhostRun{};
  run_.mode = mode_;
  run_.level = level_;
  run_.generatorVersion = kLevelGeneratorVersion;
}

GhostPose BestRun::carPose() const {
  GameManager* gm = gameManager.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  if (!car) return last_;
  return {car->transform().position(), car->transform().rotation()};
}

bool BestRun::paused() const {
  GameManager* gm = gameManager.get();
  GameObject* panel = gm ? gm->LevelPasuePanel.get() : nullptr;
  return panel && panel->activeSelf();
}

void BestRun::update() {
  if (finished_) return;
  GhostPose now = carPose();
  if (!started_) {
    // The first frame is the start: the car stands on its spawn.
    started_ = true;
    last_ = now;
    run_.poses.push_back(now);
    return;
  }
  if (!paused()) clock_ += Time::current()->deltaTime();
  if (GameSession::current().levelComplete) {
    finish(now);
    return;
  }
  record(now);
}

void BestRun::record(const GhostPose& now) {
  // Samples fall on whole tenths of the clock: each is the pose between
  // the frames around its moment.
  double span = clock_ - lastClock_;
  while (run_.poses.size() <= GhostRun::kMaxPoses) {
    double at = double(run_.poses.size()) * GhostRun::kSampleSeconds;
    if (at > clock_ + 1e-9) break;
    float f = span > 0 ? float((at - lastClock_) / span) : 1.f;
    f = std::clamp(f, 0.f, 1.f);
    run_.poses.push_back({glm::mix(last_.position, now.position, f), glm::slerp(last_.rotation, now.rotation, f)});
  }
  last_ = now;
  lastClock_ = clock_;
}

void BestRun::finish(const GhostPose& now) {
  record(now);
  finished_ = true;
  // The finish pose closes the ghost's run, a moment after its last sample.
  if (run_.poses.size() <= GhostRun::kMaxPoses && double(run_.poses.size() - 1) * GhostRun::kSampleSeconds < clock_ - 1e-9)
    run_.poses.push_back(now);
  timeMs_ = std::max(1, int(std::lround(clock_ * 1000)));
  run_.timeMs = uint32_t(timeMs_);
  const ModeInfo* info = modes::find(mode_);
  if (!info || level_ < 1 || level_ > info->levelCount) return;  // no level of the mode: nothing to keep
  par_ = par::parSeconds(mode_, level_);
  stars_ = par::stars(clock_, par_);
  std::string starsKey = records::starsKey(mode_, level_);
  if (stars_ > Prefs::getInt(starsKey)) Prefs::setInt(starsKey, stars_);
  int best = Prefs::getInt(records::bestTimeKey(mode_, level_));
  newBest_ = best <= 0 || timeMs_ < best;
  if (!newBest_) return;
  // The ghost first: a kill between the two leaves a ghost as good as the
  // stored best or better, never one slower than it.
  GhostShelf shelf = GhostShelf::forCurrentEngine();
  if (run_.poses.size() > GhostRun::kMaxPoses) {
    shelf.remove(mode_, level_);  // the old ghost is of a slower run
    logDebug("the best run is too long to keep as a ghost");
  } else {
    shelf.save(run_);
  }
  Prefs::setInt(records::bestTimeKey(mode_, level_), timeMs_);
}

}  // namespace tr
