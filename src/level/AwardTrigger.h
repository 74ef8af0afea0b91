// An award object (a trigger volume): when the player's car enters it, it
// plays its score animation and sound and removes itself. It adds no coins.
#pragma once
#include "level/AwardItem.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Animation;
class AudioSource;

class AwardTrigger : public Component {
 public:
  TR_COMPONENT(AwardTrigger)
  Ref<Animation> scoreAnim;
  AwardItem itemType = AwardItem::CoinAward;
  bool playAudio = false;
  Ref<AudioSource> awardAudioSource;

  void onTriggerEnter(const Contact& c) override;
  static void reflect(TypeBuilder<AwardTrigger>& t);
};

}  // namespace tr
