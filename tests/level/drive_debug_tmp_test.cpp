/*
 * Drives a chosen level on autopilot and prints the car's progress, as a manual aid rather than a
 * check of behaviour. Environment variables pick the mode and level, and without both the test
 * skips. The run ends at level completion or after 3000 frames, 60 s of game time.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "app/app.h"
#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"

TEST(DriveDebug, One) {
  const char* m = getenv("DBG_MODE"); const char* l = getenv("DBG_LEVEL");
  if (!m || !l) GTEST_SKIP();
  tr::EngineOptions o; o.assetDir = TR_ASSET_DIR; o.inMemoryPrefs = true;
  tr::Engine e(o);
  tr::installPhysics(e);
  std::string err;
  ASSERT_TRUE(e.scenes().loadBuildList(&err));
  // Optionally plays another level first in the same engine, so the main run starts from whatever
  // state that one left behind.
  if (const char* pre = getenv("DBG_PRE")) {
    tr::Prefs::setInt("Mode", atoi(m));
    tr::Prefs::setInt("Level", atoi(pre));
    ASSERT_TRUE(e.scenes().loadNow(3));
    for (int f = 0; f < 3000 && !tr::GameManager::levelComplete; ++f) {
      for (auto* v : e.world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
      e.frame(0.02);
    }
    printf("pre done, physics bodies %zu\n", 0ul);
  }
  tr::Prefs::setInt("Mode", atoi(m));
  tr::Prefs::setInt("Level", atoi(l));
  ASSERT_TRUE(e.scenes().loadNow(3));
  auto* gm = tr::GameManager::Instance.get();
  for (int f = 0; f < 3000; ++f) {
    for (auto* v : e.world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
    e.frame(0.02);
    auto* car = gm->activeCar().get();
    auto* vc = car->getComponent<tr::VehicleController>();
    // Prints every 25th frame, that is twice per second of game time.
    if (f % 25 == 0) {
      auto p = car->transform().position();
      auto r = vc->route();
      size_t ri = vc->routeIndex_;
      // Past the last route point there is no target, so zeros are printed instead of reading
      // beyond the end.
      tr::Vec3 tgt = ri < r.size() ? r[ri] : tr::Vec3(0);
      printf("t=%.1f pos=(%.1f %.1f %.1f) fwd=(%.2f %.2f) spd=%.1f thr=%.2f st=%.2f br=%d ri=%zu/%zu tgt=(%.1f %.1f)\n", f * 0.02, p.x, p.y, p.z,
             car->transform().forward().x, car->transform().forward().z, vc->currentSpeed(), vc->throttle, vc->steer, vc->brake, ri, r.size(), tgt.x, tgt.z);
    }
    if (tr::GameManager::levelComplete) { printf("complete %.1f\n", f * 0.02); break; }
  }
}
