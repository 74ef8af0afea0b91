/*
 * Plays the referenced audio source on request; when the reference yields no source, the call does
 * nothing.
 */
#include "menu/playClickSound.h"

#include "platform/audio/audio_source.h"

namespace tr {
TR_REGISTER(playClickSound)

void playClickSound::reflect(TypeBuilder<playClickSound>& t) {
  t.field("sound", &playClickSound::sound).op("PlayClickSound", &playClickSound::PlayClickSound);
}

void playClickSound::PlayClickSound() {
  if (AudioSource* s = sound.get()) s->play();
}

}  // namespace tr
