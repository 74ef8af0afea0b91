// Plays a scene audio source when a button bound to PlayClickSound is pressed.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AudioSource;

class playClickSound : public Component {
 public:
  TR_COMPONENT(playClickSound)
  Ref<AudioSource> sound;

  void PlayClickSound();
  static void reflect(TypeBuilder<playClickSound>& t);
};

}  // namespace tr
