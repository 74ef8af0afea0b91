// GameManager's level outcomes: the fail panel, the completion sequence
// with its stored progress and reward, the next-level step and the reward
// operations the level's buttons bind to.
#include <string>
#include "state/game_session.h"

#include "level/GameManager.h"

#include "ads/rewarded/RewardedVideoManager.h"
#include "platform/core/game_object.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/os/os.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "state/modes.h"
#include "state/pref_keys.h"

namespace tr {
namespace {
constexpr float kNextGameMoment = 0.0001f;  // seconds of game time; well under one frame
}  // namespace

int GameManager::modeThreshold(int mode) {
  const ModeInfo* m = modes::find(mode);
  return m ? m->unlockThreshold : -1;
}

int GameManager::modeLastLevel(int mode) {
  const ModeInfo* m = modes::find(mode);
  return m ? m->lastLevel : -1;
}

void GameManager::LevelFail() {
  if (GameObject* p = LevelFailedPanel.get())
    p->setActive(true);
  else
    logError("LevelFailedPanel is not set");
  AudioListener::setPause(true);
}

void GameManager::LevelComplete() {
  stopAllRoutines();
  if (GameSession::current().levelComplete) return;
  GameSession::current().levelComplete = true;
  LevelUnlock();
  invoke("ActualComplete", 2);
  // "After 0 seconds": the next time delayed calls run, but only once game
  // time moves again, so a frozen game shows no fireworks yet.
  invoke("FireWorksActivator", kNextGameMoment);
}

void GameManager::FireWorksActivator() {
  if (ParticleSystem* p = FinishPointPar.empty() ? nullptr : FinishPointPar[0].get()) {
    p->gameObject().setActive(true);
    p->play();
  } else {
    logError("FinishPointPar[0] is not set; no fireworks");
  }
  if (AudioSource* s = Finish_Audio.get()) s->play();
}

void GameManager::ActualComplete() {
  logDebug(std::to_string(Prefs::getInt(keys::Level)));
  if (GameObject* p = LevelCompletePanel.get())
    p->setActive(true);
  else
    logError("LevelCompletePanel is not set");
  LevelCompleteReward();
}

void GameManager::LevelCompleteReward() {
  int r = Random::rangeInclusive(500, 999);
  logDebug(std::to_string(r));
  Prefs::setInt(keys::ThisReward, r);
  Prefs::addInt(keys::Currency, r);
}

void GameManager::LevelUnlock() {
  int L = Prefs::getInt(keys::Level);
  int m = Prefs::getInt(keys::Mode);
  // A level the mode does not have (the stored choices went out of step)
  // stores no progress: it would open levels of the mode nobody passed, or
  // lock them again.
  int last = modeLastLevel(m);
  if (last > 0 && (L < 1 || L > last)) {
    logWarning("level " + std::to_string(L) + " is outside mode " + std::to_string(m) + " (1.." +
               std::to_string(last) + "); no progress stored");
    return;
  }
  std::string K = Prefs::key(keys::LevelPassed, m);
  if (L >= Prefs::getInt(K)) Prefs::setInt(K, L);
  int threshold = modeThreshold(m);
  if (threshold >= 0 && L >= threshold) {
    int before = Prefs::getInt(keys::ModeUnlocked);
    int after = Prefs::addInt(keys::ModeUnlocked, 1);
    if (modes::is(m, ModeKind::Classic)) logDebug("ModeUnlocked " + std::to_string(before) + " -> " + std::to_string(after));
  }
}

void GameManager::LoadNextLevel() { LoadNextLevelInstant(); }

void GameManager::LoadNextLevelInstant() {
  int m = Prefs::getInt(keys::Mode);
  int last = modeLastLevel(m);
  if (last < 0) return;
  int L = Prefs::getInt(keys::Level);
  SceneManager& s = Engine::current()->scenes();
  if (L < last) {
    Prefs::setInt(keys::Level, L + 1);
    s.loadScene(s.activeBuildIndex());
  } else {
    GameSession::current().isModePanel = true;
    s.loadScene(scenes::Garage);
  }
}

// The store records the kind asked for; the kit is handed it directly and
// Rewarded applies it, so nothing travels through the store.
void GameManager::ShowZorvoRewarded(const std::string& whichReward) {
  Prefs::setString(keys::Reward, whichReward);
  askedReward_ = whichReward;
}

void GameManager::WatchVideo_ToAdScore() {
  if (RewardedVideoManager* videos = RewardedVideoManager::Instance.get()) videos->ShowAd(askedReward_);
}

void GameManager::Rewarded() {
  const std::string& k = askedReward_;
  if (k == "skip") {
    Prefs::addInt(keys::LevelSkipped, 1);
  } else if (k == "double") {
    RewardDoubler();
    Prefs::addInt(keys::DoubleReward, 1);
  } else if (k == "time") {
    Prefs::addInt(keys::TimeAdd, 1);
  }
}

void GameManager::RewardDoubler() {
  int r = Prefs::getInt(keys::ThisReward);
  int before = Prefs::getInt(keys::Currency);
  int after = Prefs::addInt(keys::Currency, r);
  logDebug(std::to_string(r));
  logDebug(std::to_string(2 * r));
  logDebug(std::to_string(before));
  logDebug(std::to_string(after));
}

void GameManager::RewardedCashZorvo() { logDebug("CashAdded"); }

void GameManager::RateOK() { Prefs::setInt(keys::Rate, 1); }

void GameManager::OpenURL(const std::string& url) { Os::openUrl(url); }

}  // namespace tr
