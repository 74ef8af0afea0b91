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
  GameSession& session = GameSession::current();
  // A level already lost (the second hit, or a rival first over the line)
  // stays lost: the car still rolls behind the fail panel and may reach the
  // finish, which must not store progress or pay the reward.
  if (session.levelFail || session.raceLost) return;
  stopAllRoutines();
  if (session.levelComplete) return;
  session.levelComplete = true;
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
  // The panel announces the reward as coins: it lands in the balance every
  // screen shows. "Currency" keeps its count for the stored files.
  Prefs::addInt(keys::Coins, r);
  levelRewardPaid_ = r;
  doubleRewardPaid_ = 0;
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
    markSkippedLevelPassed();
  } else if (k == "double") {
    bool paidBefore = doubleRewardPaid_ > 0;
    RewardDoubler();
    if (!paidBefore && doubleRewardPaid_ > 0) Prefs::addInt(keys::DoubleReward, 1);  // counts doubles paid
  } else if (k == "time") {
    Prefs::addInt(keys::TimeAdd, 1);
  }
}

void GameManager::RewardDoubler() {
  // The 2X button offers this completion's reward once more: nothing
  // before the complete panel paid it, and nothing a second time.
  if (levelRewardPaid_ <= 0) {
    logWarning("no level reward was paid in this level; nothing to double");
    return;
  }
  if (doubleRewardPaid_ > 0) {
    logWarning("this level's reward was already doubled");
    return;
  }
  int r = Prefs::getInt(keys::ThisReward);
  int before = Prefs::getInt(keys::Currency);
  int after = Prefs::addInt(keys::Currency, r);
  Prefs::addInt(keys::Coins, r);
  doubleRewardPaid_ = r;
  logDebug(std::to_string(r));
  logDebug(std::to_string(2 * r));
  logDebug(std::to_string(before));
  logDebug(std::to_string(after));
}

void GameManager::markSkippedLevelPassed() {
  int L = Prefs::getInt(keys::Level);
  int m = Prefs::getInt(keys::Mode);
  int last = modeLastLevel(m);
  if (last > 0 && (L < 1 || L > last)) return;  // as at a finish: no progress for a level the mode lacks
  std::string K = Prefs::key(keys::LevelPassed, m);
  if (L > Prefs::getInt(K)) Prefs::setInt(K, L);
}

void GameManager::RewardedCashZorvo() { logDebug("CashAdded"); }

void GameManager::RateOK() { Prefs::setInt(keys::Rate, 1); }

void GameManager::OpenURL(const std::string& url) { Os::openUrl(url); }

}  // namespace tr
