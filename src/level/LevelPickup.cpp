// GameManager's coin pickup: the score animation, the coins and the sound.
#include "level/GameManager.h"
#include "platform/core/game_object.h"
#include "level/ItemManager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animation.h"

namespace tr {

void GameManager::ScorePoint() {
  if (Animation* a = scoreAnim.get()) a->play("Score");
  if (itemType == AwardItem::CoinAward) {
    if (ItemManager* m = manager.get())
      m->AddScore(awardScore);
    else
      logError("no ItemManager; the pickup adds no coins");
  }
  if (playAudio)
    if (AudioSource* s = awardAudioSource.get()) s->play();
}

}  // namespace tr
