// The real level scene with physics, for tests that drive the car as a
// player would: input and on-screen controls cleared before and after,
// the steering scheme restored, and the chosen car and its controller at
// hand once the level has settled on the spawn.
#pragma once
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "app/app.h"
#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "support/test_engine.h"

namespace tr::test {

class DrivingLevel : public ::testing::Test {
 protected:
  void SetUp() override { clearInput(); }
  void TearDown() override {
    clearInput();
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
  }
  // Loads level `level` of `mode` with the scheme "ControlSelected" gives
  // (0 wheel, 1 buttons, 2 tilt) and lets the car settle on its spawn.
  void loadLevel(int mode, int level, int controlSelected = 0) {
    ASSERT_TRUE(t.engine->scenes().loadBuildList(nullptr));
    installPhysics(*t.engine);
    t.engine->prefs().setInt("Mode", mode);
    t.engine->prefs().setInt("Level", level);
    t.engine->prefs().setInt("ControlSelected", controlSelected);
    ASSERT_TRUE(t.engine->scenes().loadNow(t.engine->scenes().buildIndexOf("Level")));
    t.frames(30);
    car = GameManager::Instance->activeCar().get();
    ASSERT_NE(car, nullptr);
    vc = car->getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
  }
  // Frames as the window backend runs them: this frame's input, then the
  // next frame starts with its edges (presses begun or ended) cleared.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t.frames(1);
      Input::beginFrame();
    }
  }

  TestEngine t{TR_ASSET_DIR};
  GameObject* car = nullptr;
  VehicleController* vc = nullptr;

 private:
  static void clearInput() {
    Input::reset();
    VirtualControls::reset();
  }
};

}  // namespace tr::test
