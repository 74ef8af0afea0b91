// Settings and links of the home panel: the control scheme (held in the
// vehicle controller's two shared steering flags and stored for the level),
// the sound setting
// ("SoundValue1": exactly "True" is on), the rate-us panel, the outside
// addresses and the quit dialog.
#include "menu/MenuHandler.h"
#include "menu/show.h"
#include "platform/audio/audio_source.h"
#include "platform/os/os.h"
#include "platform/prefs/prefs.h"
#include "state/ControlScheme.h"
#include "state/pref_keys.h"

namespace tr {

void MenuHandler::Setting() { setShown(HomePanel, false); }

// Each choice is also stored, so that it reaches the level (which applies
// the stored scheme when it starts) and the next run of the menu.
void MenuHandler::Steering() {
  setShown(HomePanel, true);
  controls::apply(ControlScheme::SteeringWheel);
  controls::store(ControlScheme::SteeringWheel);
}

// The buttons scheme (both flags clear); it is Arrow that selects tilt.
void MenuHandler::Tilt() {
  controls::apply(ControlScheme::Buttons);
  controls::store(ControlScheme::Buttons);
  setShown(HomePanel, true);
}

void MenuHandler::Arrow() {
  controls::apply(ControlScheme::Tilt);
  controls::store(ControlScheme::Tilt);
  setShown(HomePanel, true);
}

// Both set is no scheme of the cycle; it is left as it is.
void MenuHandler::ControlChecker() {
  if (auto scheme = controls::stepFlags()) controls::store(*scheme);
}

void MenuHandler::SoundSetting() {
  bool on = Prefs::getString(keys::SoundValue1, "True") == "True";
  setShown(ButtnSoundOn, on);
  setShown(ButtnSoundoff, !on);
  AudioListener::setVolume(on ? 1.f : 0.f);
}

void MenuHandler::soundon() {
  setShown(ButtnSoundOn, false);
  setShown(ButtnSoundoff, true);
  Prefs::setString(keys::SoundValue1, "false");
  AudioListener::setVolume(0);
}

void MenuHandler::soundoff() {
  setShown(ButtnSoundOn, true);
  setShown(ButtnSoundoff, false);
  Prefs::setString(keys::SoundValue1, "True");
  AudioListener::setVolume(1);
}

void MenuHandler::_ShowRateUs() {
  setShown(rate_Us, true);
  setShown(HomePanel, false);
}

void MenuHandler::_HideRateUs() {
  setShown(rate_Us, false);
  setShown(HomePanel, true);
}

// The addresses are scene values bound to the buttons; they pass unchanged.
void MenuHandler::RateUs(const std::string& url) { Os::openUrl(url); }
void MenuHandler::MoreGames(const std::string& url) { Os::openUrl(url); }
void MenuHandler::PrivacyPolicy(const std::string& url) { Os::openUrl(url); }
void MenuHandler::BusAd(const std::string& url) { Os::openUrl(url); }
void MenuHandler::MonsterAd(const std::string& url) { Os::openUrl(url); }

void MenuHandler::Exit() {
  setShown(ExitPanel, true);
  setShown(HomePanel, false);
}

// Every setting was stored when it changed, so quitting loses nothing.
void MenuHandler::Yes() { Os::quit(); }

void MenuHandler::No() {
  setShown(HomePanel, true);
  setShown(ExitPanel, false);
}

}  // namespace tr
