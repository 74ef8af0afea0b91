/*
 * Plays one level from load to outcome by stepping the engine in fixed 0.02 s frames, and gathers
 * what happened into a result. Before each frame the chosen driver acts: the human one sets keys
 * from what it sees, the autopilot is a flag on the vehicle controllers. After each frame the
 * counters are read again and the endings tested in turn, the first that applies ending the loop.
 * line() then turns the result into a report row, taking its middle part from fields().
 */
#include "level/LevelCheck.h"
#include "state/game_session.h"

#include <cmath>
#include <cstdio>

#include "level/CarRecovery.h"
#include "level/GameManager.h"
#include "level/HumanDriver.h"
#include "level/LevelPar.h"
#include "level/Player_Colliders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "state/modes.h"
#include "state/pref_keys.h"

namespace tr {

std::vector<std::string> LevelCheckResult::fields() const {
  return {"par " + std::to_string(par) + " s", "hits " + std::to_string(hits), "coins " + std::to_string(coins),
          "recoveries " + std::to_string(recoveries)};
}

std::string LevelCheckResult::line() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "mode %d level %d: %s in %.1f s", mode, level, complete ? "complete" : "failed",
                seconds);
  std::string s = buf;
  for (const std::string& f : fields()) s += ", " + f;
  if (!complete && !why.empty()) s += " (" + why + ")";
  if (parBelowTime()) s += " (par is below the autopilot's time)";
  return s;
}

LevelCheckResult checkLevel(Engine& engine, int mode, int level, const LevelCheckOptions& options) {
  LevelCheckResult r;
  r.mode = mode;
  r.level = level;
  r.par = par::parSeconds(mode, level);
  r.parChecked = options.driver != CheckDriver::Human;
  // Stored before the scene loads, so that the level starts with this mode and level in place.
  Prefs::setInt(keys::Mode, mode);
  Prefs::setInt(keys::Level, level);
  int index = engine.scenes().buildIndexOf(scenes::Level);
  if (index < 0 || !engine.scenes().loadNow(index)) {
    r.why = "the level scene did not load";
    return r;
  }
  int coinsBefore = Prefs::getInt(keys::Coins);
  double start = engine.time().time();
  Vec3 lastPlace(0);
  double lastMove = start;
  bool placed = false;
  // With the default 180 s this is about 9000 frames plus two. The spare frames let the time test
  // inside the loop end the run, which also records the reason.
  const int maxFrames = int(std::ceil(options.maxSeconds / 0.02)) + 2;
  const bool human = options.driver == CheckDriver::Human;
  HumanDriver driver(options.human);
  Input::reset();
  for (int f = 0; f < maxFrames; ++f) {
    if (human) {
      DriverView view;
      // The driver's clock is the level's, so a level's row is the same
      // whatever levels were driven before it in this engine.
      if (driver.look(engine.world(), view)) driver.drive(engine.time().time() - start, view);
    } else {
      // Set again each frame, so a controller that appears after the first frame is switched over
      // too.
      for (auto* v : engine.world().findObjectsOfType<VehicleController>()) v->autopilot = true;
    }
    engine.frame(0.02);
    Input::beginFrame();  // as the window's backend does: this frame's key edges are spent
    double now = engine.time().time();
    r.seconds = now - start;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
      r.why = "no GameManager in the level scene";
      break;
    }
    GameObject* car = gm->activeCar().get();
    if (auto* pc = car ? car->getComponent<Player_Colliders>() : nullptr) r.hits = pc->countedHits();
    if (auto* rec = engine.world().findObjectOfType<CarRecovery>()) r.recoveries = rec->recoveries();
    r.coins = Prefs::getInt(keys::Coins) - coinsBefore;
    // Tested before the failures, so a finish on the last allowed frame still counts as complete.
    if (GameSession::current().levelComplete) {
      r.complete = true;
      break;
    }
    if (gm->LevelFailedPanel && gm->LevelFailedPanel->activeSelf()) {
      r.why = "a rival reached the finish first";
      // The same panel serves both defeats; the hit count tells them apart.
      if (r.hits >= 2) {
        auto* pc = car ? car->getComponent<Player_Colliders>() : nullptr;
        r.why = "two hits";
        if (pc && !pc->lastHitName().empty()) r.why += ", the second on " + pc->lastHitName();
      }
      break;
    }
    if (r.seconds >= options.maxSeconds) {
      r.why = "time ran out";
      break;
    }
    if (car) {
      Vec3 p = car->transform().position();
      // The distance is from the last marked place, not the last frame, so a slow car still counts
      // as moving once it has gained 2 m. The first pass only marks the place.
      if (!placed || glm::length(p - lastPlace) > 2.f) {
        lastPlace = p;
        lastMove = now;
        placed = true;
      } else if (now - lastMove > options.stuckSeconds) {
        r.why = "the car is stuck";
        break;
      }
      if (p.y < -20.f) {
        r.why = "the car fell off the road";
        break;
      }
    }
  }
  // Input outlives this call, so keys still held would carry over into the next level driven.
  driver.release();
  Input::reset();
  return r;
}

}  // namespace tr
