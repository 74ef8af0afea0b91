// The real level scene: it loads in every mode without complaint, its
// buttons reach the operations, the layouts of modes 2 and 3 are built, the
// car gets its route and the on-screen controls follow the scheme.
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "app/app.h"
#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "level/LevelRivalDriver.h"
#include "level/PointsActive.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"
#include "state/pref_keys.h"

namespace tr::test {
namespace {

// Drives the level scene through its own entry points: preferences choose mode and level,
// loadLevel loads the scene and runs a few frames, and GameManager::Instance then leads to the
// car, the layout and the cameras. Buttons are pressed by their path in the UI tree, and an empty
// string from the press is taken as success. Frames are run by hand, 50 to a second of game time,
// so the frame counts in the tests are waiting times.
class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions o;
    o.assetDir = TR_ASSET_DIR;
    o.inMemoryPrefs = true;
    engine = std::make_unique<Engine>(o);
    std::string err;
    ASSERT_TRUE(engine->scenes().loadBuildList(&err)) << err;
  }
  void TearDown() override {
    // The control test below walks the scheme on to tilt; putting the session back to the wheel
    // lets the next test start from the scheme it expects.
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
  }
  // Mode and level have to be in the preferences before the load, since the scene is handed
  // nothing else. A failed ASSERT in here returns from this helper alone, so a test that must not
  // go on wraps the call in ASSERT_NO_FATAL_FAILURE.
  void loadLevel(int mode, int level, int frames = 2) {
    Prefs::setInt(keys::Mode, mode);
    Prefs::setInt(keys::Level, level);
    // The level scene is found as the one right after the garage in the build list, so a scene
    // inserted between the two would be loaded in its place.
    ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("garage") + 1));
    engine->runFrames(frames);
    ASSERT_TRUE(GameManager::Instance);
  }
  GameManager& gm() { return *GameManager::Instance.get(); }
  LevelLayout& layout() { return *gm().gameObject().getComponent<LevelLayout>(); }
  // A missing path and an object switched off by itself or by a parent both give false, so a check
  // for hidden does not prove that the path exists.
  bool shown(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    return o && o->activeInHierarchy();
  }
  std::unique_ptr<Engine> engine;
  LogCapture log;
};

TEST_F(LevelSceneTest, EveryModeLoadsWithoutWarningsAndGivesTheCarItsRoute) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    log.clear();
    // Modes 2 and 3 end at levels 12 and 20, so they get level 4 where the first two can take 123.
    loadLevel(mode, mode < 2 ? 123 : 4);
    for (auto& l : log.lines()) EXPECT_EQ(int(l.level), int(LogLevel::Debug)) << l.context << ": " << l.message;
    GameObject* car = gm().activeCar().get();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->name(), "Car0");
    EXPECT_EQ(bool(gm().activeLevel()), mode < 2) << "modes 2 and 3 copy no level object";
    EXPECT_EQ(bool(layout().activeLayout()), mode >= 2);
    auto* v = car->getComponent<VehicleController>();
    ASSERT_GE(v->route().size(), 5u);
    EXPECT_LT(glm::length(v->route().front() - car->transform().position()), 1.0f) << "the route starts at the car";
  }
}

TEST_F(LevelSceneTest, TheGrassPictureIsSolidToItsEdges) {
  // A car that leaves the road drives on the grass it sees, also far from
  // the road inside a winding level and out at the picture's edges.
  installPhysics(*engine);
  for (auto [mode, level] : {std::pair{0, 1}, {1, 40}, {0, 300}}) {
    SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(loadLevel(mode, level));
    GameObject* ground = nullptr;
    for (GameObject* root : engine->world().allRoots())
      root->visit([&](GameObject& o) {
        if (!ground && o.name() == "Ground" && o.activeInHierarchy() && o.getComponent<MeshRenderer>()) ground = &o;
      });
    ASSERT_NE(ground, nullptr);
    const auto& mesh = ground->getComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    const Vec3 at = ground->transform().position();
    // The mesh bounds are shifted by the position alone, which fits a ground that is neither
    // turned nor scaled.
    struct { Vec3 min, max; } b{at + mesh->boundsMin, at + mesh->boundsMax};
    const float top = at.y;
    int checked = 0;
    // Both fractions run 0.01, 0.08 and so on to 0.99, which is 15 steps each way and 225 probes,
    // from 1% inside one edge to 1% inside the other.
    for (float fx = 0.01f; fx < 1; fx += 0.07f)
      for (float fz = 0.01f; fz < 1; fz += 0.07f) {
        const Vec3 from(b.min.x + (b.max.x - b.min.x) * fx, top + 30, b.min.z + (b.max.z - b.min.z) * fz);
        LineHit hit;
        // Cast straight down from 30 m above the grass to 30 m below it. Something standing there
        // may stop the line higher up, so the hit is held to a lower bound only.
        ASSERT_TRUE(Physics::lineCast(from, from - Vec3(0, 60, 0), &hit)) << from.x << ", " << from.z;
        EXPECT_GE(hit.point.y, top - 0.05f) << "the grass at " << from.x << ", " << from.z << " lets a car through";
        ++checked;
      }
    EXPECT_GT(checked, 100);
  }
}

TEST_F(LevelSceneTest, Mode1DrivesALongerRouteToTheSameFinish) {
  loadLevel(0, 60);
  std::vector<Vec3> r0 = layout().route();
  loadLevel(1, 60);
  std::vector<Vec3> r1 = layout().route();
  EXPECT_GT(r1.size(), r0.size());
  EXPECT_LT(glm::length(r0.back() - r1.back()), 0.01f);
}

TEST_F(LevelSceneTest, TheChosenCarIsActivatedAndTheOthersStayOff) {
  // A zero-based index into playerCars: 4 stands for the fifth car.
  Prefs::setInt(keys::Color, 4);
  loadLevel(0, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gm().playerCars[size_t(i)]->activeSelf(), i == 4) << i;
}

TEST_F(LevelSceneTest, PaintMirrorAndControlsWaitUnderTheMoreMenu) {
  loadLevel(0, 1);
  const char* extras[] = {"ColorChangeButton", "ChangeControl", "RearView"};
  for (const char* e : extras) EXPECT_FALSE(shown(std::string("Canvas/HUD/MoreMenu/") + e)) << e;
  EXPECT_TRUE(shown("Canvas/HUD/More"));
  for (const char* e : extras) {
    SCOPED_TRACE(e);
    EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
    EXPECT_TRUE(shown(std::string("Canvas/HUD/MoreMenu/") + e));
    EXPECT_EQ(UiSystem::pressPath(std::string("Canvas/HUD/MoreMenu/") + e), "");
    EXPECT_FALSE(shown("Canvas/HUD/MoreMenu")) << "a choice closes the menu";
    engine->runFrames(1);
  }
  EXPECT_TRUE(shown("Canvas/HUD/ColorChangePanel")) << "the paint button still opens the paint panel";
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/MoreMenu/Less"), "");
  EXPECT_FALSE(shown("Canvas/HUD/MoreMenu"));
}

TEST_F(LevelSceneTest, PauseResumeAndChangeControlButtonsWork) {
  loadLevel(0, 2);
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/Pause"), "");
  EXPECT_TRUE(shown("Canvas/LevelPausePanel"));
  // Pausing holds the car by making its body kinematic; resuming has to undo that or the car would
  // no longer answer to forces.
  EXPECT_TRUE(gm().activeCar()->getComponent<RigidBody>()->isKinematic);
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelPausePanel/Card/Resume"), "");
  EXPECT_FALSE(shown("Canvas/LevelPausePanel"));
  EXPECT_FALSE(gm().activeCar()->getComponent<RigidBody>()->isKinematic);

  EXPECT_TRUE(shown("Canvas/HUD/DriveControls/WheelControls"));
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/MoreMenu/ChangeControl"), "");
  engine->runFrames(1);
  EXPECT_FALSE(shown("Canvas/HUD/DriveControls/WheelControls"));
  EXPECT_TRUE(shown("Canvas/HUD/DriveControls/ButtonControls"));
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/MoreMenu/ChangeControl"), "");
  engine->runFrames(1);
  EXPECT_TRUE(shown("Canvas/HUD/DriveControls/TiltControls"));
  EXPECT_EQ(Prefs::getString(keys::Control), "Tilt");

  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/More"), "");
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/MoreMenu/RearView"), "");
  EXPECT_TRUE(shown("Canvas/HUD/RearViewFrame"));
  // The rear-view rig rides on the chosen car, so reach the cameras through the manager.
  ASSERT_EQ(gm().rearViewCam.size(), 8u);
  for (auto& cam : gm().rearViewCam) EXPECT_TRUE(cam.get() && cam.get()->activeInHierarchy());
  EXPECT_EQ(UiSystem::pressPath("Canvas/HUD/RearViewFrame/Close"), "");
  // activeSelf here, not activeInHierarchy: closing has to switch off the cameras themselves, not
  // just a parent of theirs.
  for (auto& cam : gm().rearViewCam) EXPECT_FALSE(cam.get()->activeSelf());
}

TEST_F(LevelSceneTest, TheEndPanelsCarryTheirButtons) {
  loadLevel(2, 12);
  gm().LevelComplete();
  // Two seconds of game time are 100 frames; two more let the panel come up.
  engine->runFrames(102);
  EXPECT_TRUE(shown("Canvas/LevelCompletePanel"));
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelCompletePanel/Card/Double"), "");
  EXPECT_EQ(Prefs::getString(keys::Reward), "double");
  EXPECT_EQ(UiSystem::pressPath("Canvas/LevelCompletePanel/Card/Next"), "");
  engine->runFrames(1);
  EXPECT_EQ(engine->scenes().activeSceneName(), "garage") << "the last level of mode 2 returns to the menu";
}

TEST_F(LevelSceneTest, CheckpointsRevealTheFinishInOrder) {
  loadLevel(2, 6);
  GameObject* lay = layout().activeLayout().get();
  ASSERT_TRUE(lay);
  GameObject* finish = lay->findChild("Finish");
  ASSERT_TRUE(finish);
  EXPECT_FALSE(finish->activeSelf());
  GameObject* car = gm().activeCar().get();
  // A hand-made contact that names the car and the Player tag, so each checkpoint can be set off
  // without driving there.
  Contact player{{}, car->ref(), "Player", {}};
  // Counts up from Checkpoint_1 until a number is missing. With no checkpoints at all the loop
  // ends at once, and the finish, still hidden, fails the check below.
  for (int k = 1;; ++k) {
    GameObject* cp = lay->findChild("Checkpoint_" + std::to_string(k));
    if (!cp) break;
    ASSERT_TRUE(cp->activeSelf()) << k;
    cp->getComponent<PointsActive>()->onTriggerEnter(player);
    EXPECT_FALSE(cp->activeSelf()) << k;
  }
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_TRUE(shown("Canvas/HUD/Notification"));
}

TEST_F(LevelSceneTest, RivalsWaitThenDriveAndStopOnceThePlayerHasWon) {
  loadLevel(3, 15);
  GameObject* lay = layout().activeLayout().get();
  ASSERT_TRUE(lay);
  std::vector<LevelRivalDriver*> rivals = lay->getComponentsInChildren<LevelRivalDriver>();
  ASSERT_GE(rivals.size(), 2u);
  Vec3 start = rivals[0]->transform().position();
  engine->runFrames(25);  // inside the start delay
  EXPECT_LT(glm::length(rivals[0]->transform().position() - start), 0.01f);
  engine->runFrames(150);
  Vec3 moved = rivals[0]->transform().position();
  EXPECT_GT(glm::length(moved - start), 5.f);
  gm().LevelComplete();
  // A rival may roll on a little after the win, but less than 3 m in this second.
  engine->runFrames(50);
  EXPECT_LT(glm::length(rivals[0]->transform().position() - moved), 3.f) << "the race is over";
}

}  // namespace
}  // namespace tr::test
