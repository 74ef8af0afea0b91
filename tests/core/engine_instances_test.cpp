/*
 * Checks that starting an engine puts class-wide state back to its first values, so one engine's
 * leftovers do not reach the next in the same process. A probe variable with its own registered
 * reset shows the mechanism, and then the game's session flags are put to the same test.
 */
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "level/ChangeSkyBoxes.h"
#include "level/GameManager.h"
#include "menu/MenuHandler.h"
#include "platform/core/instance_reset.h"
#include "platform/physics/vehicle_controller.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

int gProbeInstance = 0;  // a class-wide field of this test's own
TR_RESET_ON_ENGINE_START(ProbeInstance) { gProbeInstance = 0; }

TEST(InstanceResetTest, ARegisteredResetRunsWhenAnEngineStarts) {
  gProbeInstance = 7;
  {
    TestEngine t;
    EXPECT_EQ(gProbeInstance, 0);
    // Changed while an engine is alive, so the second start has something to undo.
    gProbeInstance = 3;
  }
  TestEngine second;
  EXPECT_EQ(gProbeInstance, 0) << "every engine start resets, not only the first";
}

TEST(InstanceResetTest, TheGamesClassWideFieldsStartCleanInANewEngine) {
  {
    TestEngine first;
    GameSession::current().isModePanel = true;
    GameSession::current().levelComplete = true;
    GameSession::current().levelFail = true;
    // Wheel steering is on by default, so false is the changed value here, unlike the flags above.
    GameSession::current().steerByWheel = false;
    GameSession::current().steerByAccelerometer = true;
  }
  TestEngine second;
  EXPECT_FALSE(GameSession::current().isModePanel);
  EXPECT_FALSE(GameSession::current().levelComplete);
  EXPECT_FALSE(GameSession::current().levelFail);
  EXPECT_TRUE(GameSession::current().steerByWheel);
  EXPECT_FALSE(GameSession::current().steerByAccelerometer);
  EXPECT_FALSE(GameManager::Instance);
  EXPECT_FALSE(MenuHandler::Instance);
  EXPECT_FALSE(ChangeSkyBoxes::instance);
}

}  // namespace
}  // namespace tr::test
