/*
 * Reacts to the player entering the award's trigger: the feedback plays first and the object is
 * destroyed last, so one entry uses the award up.
 */
#include "level/AwardTrigger.h"
#include "platform/core/game_object.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/animation.h"

namespace tr {
TR_REGISTER(AwardTrigger)

void AwardTrigger::reflect(TypeBuilder<AwardTrigger>& t) {
  t.field("scoreAnim", &AwardTrigger::scoreAnim)
      .field("itemType", &AwardTrigger::itemType)
      .field("playAudio", &AwardTrigger::playAudio)
      .field("awardAudioSource", &AwardTrigger::awardAudioSource);
}

void AwardTrigger::onTriggerEnter(const Contact& c) {
  // Contacts without an object, or with another tag, leave the award in place for the player.
  if (!c.otherObject || !c.otherObject->compareTag("Player")) return;
  if (Animation* a = scoreAnim.get()) a->play("Score");
  if (playAudio && (itemType == AwardItem::CoinAward || itemType == AwardItem::FualAward))
    if (AudioSource* s = awardAudioSource.get()) s->play();
  // Last, because the steps above still read this component's fields.
  Engine::current()->world().destroy(gameObject().ref());
}

}  // namespace tr
