/*
 * Reacts to the app's moments: going to the background, coming back and running low on memory.
 * beginFrame polls them and hands each to its handler. toBackground records whether audio was
 * already paused, and toForeground uses that record to restore it unless a level's pause panel is
 * up.
 */
#include "app/app_life.h"

#include "ads/promo/OfflineAdDealer.h"
#include "level/GameManager.h"
#include "state/game_session.h"
#include "platform/ads/ad_platform.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/os/app_moments.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/texture.h"
#include "state/game_session.h"

namespace tr {
namespace {
constexpr const char* kLog = "AppLife";

// A level is running when its controller lives, it has neither ended nor
// stands paused already.
GameManager* runningLevel() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->isActiveAndEnabled() || GameSession::current().levelComplete || GameSession::current().levelFail) return nullptr;
  GameObject* panel = gm->LevelPasuePanel.get();
  // With the pause panel already up there is nothing to pause, so toBackground does not call
  // LevelPause a second time.
  if (panel && panel->activeSelf()) return nullptr;
  return gm;
}

}  // namespace

void AppLife::beginFrame() {
  AppMoment m;
  // Drains the queue within one frame, so a Background and a Foreground that both arrived since
  // the last frame are handled in turn.
  while (AppMoments::poll(&m)) {
    switch (m) {
      case AppMoment::Background: toBackground(); break;
      case AppMoment::Foreground: toForeground(); break;
      case AppMoment::LowMemory: lowMemory(); break;
    }
  }
}

void AppLife::toBackground() {
  // Must be read before setPaused(true) below, or it would record this handler's own pause. Sound
  // that was playing stores false, and toForeground then passes false back.
  audioWasPaused_ = AudioSystem::paused();
  pausedALevel_ = false;
  if (GameManager* gm = runningLevel()) {
    gm->LevelPause();
    pausedALevel_ = true;
  }
  AudioSystem::setPaused(true);
  if (AdPlatform* ads = AdPlatform::of(engine_)) ads->setPaused(true);
  // A failed save is only reported in the log line; the pauses above stand either way.
  const bool saved = engine_.prefs().save();
  Log::debug(kLog, std::string("to the background: ") + (pausedALevel_ ? "level paused, " : "") +
                       "audio and ads paused, preferences " + (saved ? "saved" : "kept in memory"));
}

void AppLife::toForeground() {
  if (AdPlatform* ads = AdPlatform::of(engine_)) ads->setPaused(false);
  // A level stays paused behind its pause panel (its Resume puts the sound
  // back); anywhere else the sound is as the player left it.
  const bool levelPaused = GameManager::Instance.get() && GameManager::Instance->LevelPasuePanel.get() &&
                           GameManager::Instance->LevelPasuePanel->activeSelf();
  // Decided by the panel as it stands now, not by pausedALevel_, so a level the player had paused
  // earlier also stays silent.
  if (!levelPaused) AudioSystem::setPaused(audioWasPaused_);
  Log::debug(kLog, levelPaused ? "back: the level waits behind its pause panel" : "back: running");
}

void AppLife::lowMemory() {
  const size_t pictures = Texture::dropUnused();
  // Stays 0 in the log when no dealer is live.
  size_t creatives = 0;
  if (OfflineAdDealer* dealer = OfflineAdDealer::Instance.get()) creatives = dealer->dropUnshown();
  Log::debug(kLog, "low memory: dropped " + std::to_string(pictures) + " decoded pictures and " +
                       std::to_string(creatives) + " cached creatives");
}

}  // namespace tr
