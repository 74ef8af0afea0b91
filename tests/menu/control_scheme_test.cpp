// The control scheme chosen in Settings: the chosen button is marked, and
// the choice reaches the level (also in a later run, when the flags start
// afresh), where the matching on-screen controls show.
#include "menu/ControlSchemeLabel.h"
#include "state/game_session.h"
#include "menu_fixture.h"

namespace tr::test {
namespace {

class ControlSchemeChoice : public RealScenes {
 protected:
  void TearDown() override {
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
    RealScenes::TearDown();
  }
  void choose(const std::string& button) {
    press("Canvas/HomePanel/Side/Settings");
    press("Canvas/SettingsPanel/Dialog/" + button);
    frames(1);
    press("Canvas/SettingsPanel/Dialog/Back");  // a scheme tapped stays on Settings
  }
};

const char* kSchemeButtons[] = {"SteeringWheel", "Buttons", "TiltControl"};

TEST_F(ControlSchemeChoice, TheChosenSchemesButtonIsMarkedAndNoOther) {
  openMenu();
  for (int chosen = 0; chosen < 3; ++chosen) {
    choose(kSchemeButtons[chosen]);
    press("Canvas/HomePanel/Side/Settings");
    frames(1);
    for (int i = 0; i < 3; ++i) {
      std::string path = std::string("Canvas/SettingsPanel/Dialog/") + kSchemeButtons[i];
      SCOPED_TRACE(path);
      auto* mark = at(path)->getComponent<ControlSchemeButton>();
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(shown(path + "/Chosen"), i == chosen);
      EXPECT_EQ(at(path)->getComponent<Image>()->color, i == chosen ? mark->chosenColor : mark->normalColor);
    }
    press("Canvas/SettingsPanel/Dialog/Back");
  }
}

TEST_F(ControlSchemeChoice, TheChoiceReachesTheLevelInALaterRun) {
  struct Case {
    const char* button;
    const char* group;
  };
  for (Case c : {Case{"Buttons", "ButtonControls"}, Case{"TiltControl", "TiltControls"},
                 Case{"SteeringWheel", "WheelControls"}}) {
    SCOPED_TRACE(c.button);
    openMenu();
    choose(c.button);
    // A new run: the shared flags start at their default, the steering wheel.
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
    open("Level");
    frames(1);
    const std::string controls = "Canvas/HUD/DriveControls/";
    for (const char* g : {"ButtonControls", "TiltControls", "WheelControls"})
      EXPECT_EQ(shown(controls + g), std::string(g) == c.group) << g;
  }
}

TEST_F(ControlSchemeChoice, TheMenuShowsTheStoredSchemeWhenItStarts) {
  prefs().setInt("ControlSelected", 2);
  prefs().setString("Control", "Tilt");
  openMenu();
  EXPECT_FALSE(GameSession::current().steerByWheel);
  EXPECT_TRUE(GameSession::current().steerByAccelerometer);
  press("Canvas/HomePanel/Side/Settings");
  frames(1);
  EXPECT_TRUE(shown("Canvas/SettingsPanel/Dialog/TiltControl/Chosen"));
  EXPECT_EQ(textAt("Canvas/SettingsPanel/Dialog/Scheme"), "Controls: Tilt");
}

}  // namespace
}  // namespace tr::test
