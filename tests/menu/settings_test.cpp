// Settings and links of the menu's home panel: sound, control schemes, the
// rate-us panel, outside addresses and the quit dialog.
#include "menu/ControlSchemeLabel.h"
#include "state/game_session.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"

namespace tr::test {
namespace {

using namespace menu_paths;

// The button at this path shows while sound is on, and pressing it turns sound off. The one below
// is its mirror image.
const std::string kSoundOn = "Canvas/SettingsPanel/Dialog/SoundOn";
const std::string kSoundOff = "Canvas/SettingsPanel/Dialog/SoundOff";

// One stored sound setting and what the menu must make of it at start. A null stored value means
// the key is not written at all, which is different from writing some text.
struct SoundCase {
  const char* name;
  const char* stored;  // nullptr = absent
  bool on;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundSettingOnStart : public RealScenes, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSettingOnStart, OnlyExactlyTrueIsSoundOn) {
  // The value has to be in the prefs before the menu opens, as the setting is applied on start.
  // The absent case skips the write and expects sound on.
  if (GetParam().stored) prefs().setString("SoundValue1", GetParam().stored);
  ASSERT_NO_FATAL_FAILURE(openMenu());
  // The settings panel is still closed here, so the test reads each button's own active flag and
  // not whether it can be seen.
  EXPECT_EQ(at(kSoundOn)->activeSelf(), GetParam().on);
  EXPECT_EQ(at(kSoundOff)->activeSelf(), !GetParam().on) << "the two buttons always show the opposite";
  EXPECT_EQ(AudioListener::volume(), GetParam().on ? 1.f : 0.f);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundSettingOnStart,
                         ::testing::Values(SoundCase{"absent", nullptr, true}, SoundCase{"True", "True", true},
                                           SoundCase{"lower_true", "true", false},
                                           SoundCase{"upper_TRUE", "TRUE", false}, SoundCase{"one", "1", false},
                                           SoundCase{"empty", "", false}, SoundCase{"false", "false", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test starts with the menu open on its home panel. The base SetUp runs first because
// openMenu() works on the scenes it prepares.
class SettingsTest : public RealScenes {
 protected:
  void SetUp() override {
    RealScenes::SetUp();
    ASSERT_NO_FATAL_FAILURE(openMenu());
  }
  void openSettings() {
    press(kHome + "/Side/Settings");
    ASSERT_TRUE(shown(kSettings));
    ASSERT_FALSE(shown(kHome));
  }
  // The order is wheel, then accelerometer. The expected pairs in the tests below rely on it:
  // {false, true} is tilt.
  std::pair<bool, bool> flags() { return {GameSession::current().steerByWheel, GameSession::current().steerByAccelerometer}; }
};

// The spellings differ in case on purpose: \"True\" is the one stored text that the start-up check
// above reads as on, so writing \"true\" here would come back as silence at the next start.
TEST_F(SettingsTest, SoundButtonsToggleAndStoreTheExactSpellings) {
  openSettings();
  press(kSoundOn);
  EXPECT_EQ(prefs().getString("SoundValue1"), "false");
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_FALSE(shown(kSoundOn));
  EXPECT_TRUE(shown(kSoundOff));
  press(kSoundOff);
  EXPECT_EQ(prefs().getString("SoundValue1"), "True");
  EXPECT_EQ(AudioListener::volume(), 1.f);
  EXPECT_TRUE(shown(kSoundOn));
  EXPECT_FALSE(shown(kSoundOff));
}

// A scheme tapped stays on Settings, as NEXT SCHEME does: one behaviour.
TEST_F(SettingsTest, SchemeButtonsSetTheFlagPairsStoreTheChoiceAndStayOnSettings) {
  struct Case {
    const char* button;
    std::pair<bool, bool> flags;
    int controlSelected;
    const char* control;
  };
  for (Case c : {Case{"SteeringWheel", {true, false}, 0, "Steering"}, Case{"Buttons", {false, false}, 1, "Buttons"},
                 Case{"TiltControl", {false, true}, 2, "Tilt"}}) {
    SCOPED_TRACE(c.button);
    // Both flags start as true, a pair that no scheme in the list uses. A button that sets only
    // one of the two flags therefore fails, whichever scheme it is for.
    GameSession::current().steerByWheel = GameSession::current().steerByAccelerometer = true;
    openSettings();
    press("Canvas/SettingsPanel/Dialog/" + std::string(c.button));
    EXPECT_EQ(flags(), c.flags);
    EXPECT_TRUE(shown(kSettings));
    // The flags are right straight after the press, but the tick is given a frame to catch up
    // before it is checked.
    frames(1);
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Dialog/" + std::string(c.button) + "/Chosen")) << "the tick moves";
    press("Canvas/SettingsPanel/Dialog/Back");
    EXPECT_TRUE(shown(kHome));
    EXPECT_FALSE(shown(kSettings));
    // The choice is stored, so the level (which applies the stored scheme) keeps it.
    EXPECT_EQ(prefs().getInt("ControlSelected", -1), c.controlSelected);
    EXPECT_EQ(prefs().getString("Control"), c.control);
  }
}

TEST_F(SettingsTest, ControlCheckerCyclesWheelButtonsTiltAndLeavesBothSetAlone) {
  openSettings();
  const std::string next = "Canvas/SettingsPanel/Dialog/NextScheme";
  GameSession::current().steerByWheel = true;
  GameSession::current().steerByAccelerometer = false;
  // Expected flags after each press, starting from the wheel pair {true, false}. The third press
  // comes back to that pair, which closes the cycle.
  const std::pair<bool, bool> cycle[] = {{false, false}, {false, true}, {true, false}};
  const char* names[] = {"Controls: Buttons", "Controls: Tilt", "Controls: Steering wheel"};
  for (int i = 0; i < 3; ++i) {
    press(next);
    EXPECT_EQ(flags(), cycle[i]) << "press " << i + 1;
    frames(1);
    EXPECT_EQ(textAt("Canvas/SettingsPanel/Dialog/Scheme"), names[i]);
  }
  // Both flags set is not a step of the cycle, so a press must leave the pair as it is instead of
  // forcing one of the three schemes.
  GameSession::current().steerByWheel = GameSession::current().steerByAccelerometer = true;
  press(next);
  EXPECT_EQ(flags(), std::make_pair(true, true));
  EXPECT_TRUE(shown(kSettings)) << "cycling stays on the settings panel";
}

TEST_F(SettingsTest, SettingsBackReturnsHome) {
  openSettings();
  press("Canvas/SettingsPanel/Dialog/Back");
  EXPECT_TRUE(shown(kHome));
  EXPECT_FALSE(shown(kSettings));
}

TEST_F(SettingsTest, LinkButtonsOpenTheirSceneAddressesUnchanged) {
  struct Case {
    const char* path;
    const char* url;
  };
  const Case links[] = {{"Canvas/HomePanel/Side/MoreGames", "https://example.com/tarmac-run/more-games"},
                        {"Canvas/HomePanel/Side/Privacy", "https://example.com/tarmac-run/privacy"},
                        {"Canvas/HomePanel/Promoted/BusGame", "https://example.com/games/city-bus-driver"},
                        {"Canvas/HomePanel/Promoted/MonsterGame", "https://example.com/games/monster-truck-stunts"}};
  for (const Case& c : links) {
    // Cleared for each link, so the size of 1 below counts this press alone.
    Os::clearOpened();
    press(c.path);
    ASSERT_EQ(Os::openedUrls().size(), 1u) << c.path;
    EXPECT_EQ(Os::openedUrls()[0], c.url);
  }
  // Called directly, since no button carries such a text. The list still holds the last link from
  // the loop, hence back() and not a count.
  menu->RateUs(" not a url ");
  EXPECT_EQ(Os::openedUrls().back(), " not a url ") << "passed on unchanged";
}

TEST_F(SettingsTest, RateUsPanelRatesOrWaitsAndReturnsHome) {
  press(kHome + "/Side/RateUs");
  EXPECT_TRUE(shown(kRate));
  EXPECT_FALSE(shown(kHome));
  press(kRate + "/Dialog/Later");
  EXPECT_TRUE(shown(kHome));
  EXPECT_FALSE(shown(kRate));
  // Later must open nothing. This also makes the count of 1 after RateNow belong to that button
  // alone.
  EXPECT_TRUE(Os::openedUrls().empty());
  press(kHome + "/Side/RateUs");
  press(kRate + "/Dialog/RateNow");
  ASSERT_EQ(Os::openedUrls().size(), 1u);
  EXPECT_EQ(Os::openedUrls()[0], "https://example.com/tarmac-run/rate");
  EXPECT_TRUE(shown(kHome));
}

// No is tried before Yes, because the check that nobody has asked to quit only means something
// until Yes raises the request.
TEST_F(SettingsTest, QuitDialogNoReturnsHomeAndYesEndsTheApp) {
  press(kHome + "/Side/Exit");
  EXPECT_TRUE(shown(kExit));
  EXPECT_FALSE(shown(kHome));
  press(kExit + "/Dialog/No");
  EXPECT_TRUE(shown(kHome));
  EXPECT_FALSE(shown(kExit));
  EXPECT_FALSE(engine->quitRequested());
  press(kHome + "/Side/Exit");
  press(kExit + "/Dialog/Yes");
  EXPECT_TRUE(engine->quitRequested());
}

// The arguments follow the same order as flags(): wheel, then accelerometer. The fourth pair,
// which the scheme button does not cycle through, still needs a name to show.
TEST(ControlSchemeName, NamesEveryFlagPair) {
  EXPECT_STREQ(ControlSchemeLabel::schemeName(true, false), "Steering wheel");
  EXPECT_STREQ(ControlSchemeLabel::schemeName(false, false), "Buttons");
  EXPECT_STREQ(ControlSchemeLabel::schemeName(false, true), "Tilt");
  EXPECT_STREQ(ControlSchemeLabel::schemeName(true, true), "Wheel + tilt");
}

}  // namespace
}  // namespace tr::test
