// Gives the UI button on its object a click sound: when it first runs it
// adds an audio source for `sound` and a click listener that plays it once,
// over earlier plays.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AudioSource;
class Button;

class ClickSound : public Component {
 public:
  TR_COMPONENT(ClickSound)
  std::string sound = "click";  // clip name

  Button* button() const;        // the UI button on the same object
  AudioSource* source() const;   // the audio source on the same object

  void PlaySound();
  void start() override;
  static void reflect(TypeBuilder<ClickSound>& t) {
    t.field("sound", &ClickSound::sound).op("PlaySound", &ClickSound::PlaySound);
  }

 private:
  Ref<AudioSource> source_;  // the one added at start
};

}  // namespace tr
