// Level controls: the control scheme at start-up and its change, pause and
// resume, the time stop, the rear view, the reversing sound, the hit flash,
// the notification and the random repaint.
#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/render/mesh_renderer.h"

namespace tr::test {
namespace {

class ControlsTest : public LevelFixture {
 protected:
  // The two steering flags live in the game session and outlast a test, so they return to the
  // steering wheel scheme before the base class cleans up. Otherwise the next test would start
  // with the scheme this one left.
  void TearDown() override {
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
    LevelFixture::TearDown();
  }
  // The order is wheel, then accelerometer: {true, false} is the steering wheel, {false, true} is
  // tilt and {false, false} is the buttons.
  static std::pair<bool, bool> flags() { return {GameSession::current().steerByWheel, GameSession::current().steerByAccelerometer}; }
};

// The flags before loading matter as much as the stored values, because a value that is not
// recognised leaves them as they were.
struct SchemeCase {
  int controlSelected;  // -1 = absent
  const char* control;  // nullptr = absent
  std::pair<bool, bool> before, expect;
};

class StartSchemeTest : public ControlsTest, public ::testing::WithParamInterface<SchemeCase> {};

// Flags and preferences are set before load(), since the scheme is chosen while the level starts.
TEST_P(StartSchemeTest, ControlSelectedThenControl) {
  const SchemeCase& c = GetParam();
  GameSession::current().steerByWheel = c.before.first;
  GameSession::current().steerByAccelerometer = c.before.second;
  // A negative number leaves the key unset, which is a different case from storing an unknown
  // value such as 7.
  if (c.controlSelected >= 0) Prefs::setInt(keys::ControlSelected, c.controlSelected);
  if (c.control) Prefs::setString(keys::Control, c.control);
  load();
  EXPECT_EQ(flags(), c.expect);
}

// When both keys are stored, a recognised Control wins: 1 alone gives the buttons, but 1 with
// "Steering" gives the wheel. With "tilt" the text is not recognised, so the result of
// ControlSelected, {false, false}, stands.
INSTANTIATE_TEST_SUITE_P(
    Schemes, StartSchemeTest,
    ::testing::Values(SchemeCase{-1, nullptr, {false, true}, {true, false}},  // nothing stored: steering wheel
                      SchemeCase{-1, "Tilt", {true, false}, {false, true}},
                      SchemeCase{1, nullptr, {true, false}, {false, false}},
                      SchemeCase{2, nullptr, {true, false}, {false, true}},
                      SchemeCase{7, nullptr, {true, true}, {true, true}},  // unknown value: unchanged
                      SchemeCase{1, "Steering", {false, false}, {true, false}},
                      SchemeCase{2, "Buttons", {true, false}, {false, false}},
                      SchemeCase{1, "tilt", {true, false}, {false, false}}));  // lower case is not recognised

TEST_F(ControlsTest, ChangeControlCyclesAndStoresTheScheme) {
  load();
  ASSERT_EQ(flags(), std::make_pair(true, false));
  const std::pair<std::pair<bool, bool>, const char*> cycle[] = {
      {{false, false}, "Buttons"}, {{false, true}, "Tilt"}, {{true, false}, "Steering"}, {{false, false}, "Buttons"}};
  // The fourth press must give the same result as the first, which shows that the cycle closes
  // after three schemes.
  for (auto& [expect, stored] : cycle) {
    gm().ControlChnagers(true);
    EXPECT_EQ(flags(), expect);
    EXPECT_EQ(Prefs::getString(keys::Control), stored);
  }
}

TEST_F(ControlsTest, ChangeControlWithBothFlagsOnChangesAndStoresNothing) {
  load();
  GameSession::current().steerByWheel = true;
  GameSession::current().steerByAccelerometer = true;
  gm().ControlChnagers(true);
  EXPECT_EQ(flags(), std::make_pair(true, true));
  // The fallback "none" comes back only if nothing was stored, so this also rules out a stored
  // empty text.
  EXPECT_EQ(Prefs::getString(keys::Control, "none"), "none");
}

TEST_F(ControlsTest, PauseFreezesTheChosenCarUntilResume) {
  // The colour number picks the car, so the body to watch is that of car 2.
  Prefs::setInt(keys::Color, 2);
  load();
  auto* body = car(2)->getComponent<RigidBody>();
  gm().LevelPause();
  EXPECT_EQ(Prefs::getInt(keys::Pause), 1);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(active("Canvas/PausePanel"));
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1) << "pause leaves game time running";
  gm().Resume();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(active("Canvas/PausePanel"));
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(Prefs::getInt(keys::Pause), 1) << "stays 1 until the next level start";
}

TEST_F(ControlsTest, StopTimeSlowsDelayedCallsAndTimeOnRestoresThem) {
  load();
  // Starts the delayed hiding of the flash before time is stopped, so there is a pending call to
  // slow down.
  gm().Hiting();
  gm().StopTime();
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 0.00001f);
  EXPECT_TRUE(AudioListener::pause());
  // At this scale 100 steps advance game time by only 2 * 0.00001 = 0.00002 s, far short of the
  // 1.5 s the flash lasts.
  step(100);  // 2 s of real time: nearly no game time
  EXPECT_TRUE(active("Canvas/HitFlash"));
  gm().TimeOn();
  EXPECT_TRUE(log.count("TimeOn") == 1);
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause());
  // 80 steps are 1.6 s at normal speed, enough for the waiting call to run.
  step(80);
  EXPECT_FALSE(active("Canvas/HitFlash"));
}

TEST_F(ControlsTest, BackCamSwitchesTheEightCamerasAndThePicture) {
  load();
  gm().BackCam(true);
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(active("RearView/Cam" + std::to_string(k))) << k;
  EXPECT_TRUE(active("Canvas/RearPicture"));
  gm().BackCam(false);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(active("RearView/Cam" + std::to_string(k))) << k;
  EXPECT_FALSE(active("Canvas/RearPicture"));
}

TEST_F(ControlsTest, ReversingSoundPlaysAndStops) {
  load();
  auto* s = obj("Audio/Reverse")->getComponent<AudioSource>();
  gm().SoundON();
  EXPECT_EQ(s->playCount(), 1);
  EXPECT_TRUE(s->isPlaying());
  gm().SoundOff();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(ControlsTest, TwoHitsOneSecondApartHideTheFlashOneAndAHalfSecondsAfterTheFirst) {
  load();
  auto* hitSound = obj("Audio/Hit")->getComponent<AudioSource>();
  gm().Hiting();
  EXPECT_TRUE(active("Canvas/HitFlash"));
  step(50);  // 1.0 s
  gm().Hiting();
  EXPECT_EQ(hitSound->playCount(), 2);
  // 50 + 24 steps are 1.48 s after the first hit. Had the second hit restarted the delay, the
  // flash would last until 2.5 s and the check after the next two steps would fail.
  step(24);  // 1.48 s after the first
  EXPECT_TRUE(active("Canvas/HitFlash"));
  step(2);  // 1.52 s
  EXPECT_FALSE(active("Canvas/HitFlash"));
}

TEST_F(ControlsTest, NotificationShowsForThreeSeconds) {
  load();
  gm().NotifactionEnabled();
  EXPECT_TRUE(active("Canvas/Notification"));
  // 148 steps are 2.96 s and the four below make 3.04 s, so the 3 s limit lies between the two
  // checks.
  step(148);
  EXPECT_TRUE(active("Canvas/Notification"));
  step(4);
  EXPECT_FALSE(active("Canvas/Notification"));
}

TEST_F(ControlsTest, RestartReloadsTheLevelAndHomeGoesToTheMenu) {
  load();
  // Slow time and paused sound are set first so that each reset can be seen. Restart releases the
  // sound at once but leaves the time scale to the new level, whereas Home resets both before the
  // scene changes.
  Time::current()->setTimeScale(0.3f);
  AudioListener::setPause(true);
  gm().RestartLevel();
  EXPECT_FALSE(AudioListener::pause());
  step(1);
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 3);
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1) << "the new level's creation resets it";
  AudioListener::setPause(true);
  Time::current()->setTimeScale(0.3f);
  gm().Home();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1);
  step(1);
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 2);
}

TEST_F(ControlsTest, PlayerBodyRepaintsOnlyTheBodiesOfActiveCars) {
  Prefs::setInt(keys::Color, 3);
  load();
  car(1)->setActive(true);  // a second active car, of the one-material kind
  // A fixed seed makes the drawn colours the same in every run, so the checks for different
  // colours cannot fail by chance.
  Random::seed(42);
  auto colours = [&](int i, const std::string& child) {
    std::vector<Color> out;
    for (Material* m : car(i)->findChild(child)->getComponent<MeshRenderer>()->materialInstances()) out.push_back(m->color);
    return out;
  };
  // Car 0 stays inactive throughout, so its colour serves as the reference for unpainted.
  const Color grey = colours(0, "body_main")[0];  // every material of the test cars starts this way
  gm().PlayerBody();
  auto c3 = colours(3, "body_main");
  ASSERT_EQ(c3.size(), 3u);
  EXPECT_NE(c3[0], grey) << "bodycolor_a";
  EXPECT_EQ(c3[1], grey) << "trim is not a bodycolor material";
  EXPECT_NE(c3[2], grey) << "bodycolor_b";
  EXPECT_NE(c3[0], c3[2]) << "one draw per material";
  EXPECT_EQ(c3[0].a, 1);
  EXPECT_NE(colours(1, "body_main")[0], grey);
  EXPECT_EQ(colours(1, "Window")[0], grey) << "not a body";
  EXPECT_EQ(colours(0, "body_main")[0], grey) << "car 0 is not active";
}

// NEW COLOURS paints the car for the run: a restart shows the same paint.
TEST_F(ControlsTest, TheLevelsNewPaintIsKeptOnRestart) {
  Prefs::setInt(keys::Color, 3);
  load();
  // Looks the car up anew at each call, because the restart replaces the scene and its objects.
  auto colours = [&] {
    std::vector<Color> out;
    for (Material* m : car(3)->findChild("body_main")->getComponent<MeshRenderer>()->materialInstances())
      out.push_back(m->color);
    return out;
  };
  const std::vector<Color> before = colours();
  Random::seed(7);
  gm().PlayerBody();
  const std::vector<Color> painted = colours();
  // If the paint had not changed, the comparison after the restart would prove nothing.
  ASSERT_NE(painted, before);
  gm().RestartLevel();
  step(2);
  EXPECT_EQ(colours(), painted) << "the restarted level keeps the paint";
}

}  // namespace
}  // namespace tr::test
