#include "ads/core/AdStopGame.h"

#include "ads/core/AdsDataManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace tr {
TR_REGISTER(AdStopGame)

void AdStopGame::start() {
  froze_ = true;
  audioPausedBefore_ = AudioListener::pause();
  AudioListener::setPause(true);
  if (Time* t = Time::current()) {
    timeScaleBefore_ = t->timeScale();
    t->setTimeScale(0);
  }
  AdsDataManager* ads = AdsDataManager::Instance.get();
  if (!ads) return;  // nothing to hide; the game is frozen all the same
  for (BannerHandle* b : {&ads->smallBanner, &ads->mediumBanner, &ads->largeBanner, &ads->adaptiveBanner})
    if (PrimaryBanner* banner = b->get()) banner->hide();
}

void AdStopGame::onDisable() {
  // An object switched off before its first run froze nothing and has
  // nothing to give back.
  if (froze_) {
    froze_ = false;
    AudioListener::setPause(audioPausedBefore_);
    if (Time* t = Time::current()) t->setTimeScale(timeScaleBefore_);
  }
  gameObject().world().destroy(gameObject().ref());
}

}  // namespace tr
