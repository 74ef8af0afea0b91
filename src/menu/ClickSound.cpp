/*
 * Adds an audio source of its own at start and hooks PlaySound onto the click event of a button on
 * the same object.
 */
#include "menu/ClickSound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace tr {
TR_REGISTER(ClickSound)

Button* ClickSound::button() const { return gameObject().getComponent<Button>(); }

AudioSource* ClickSound::source() const {
  // Until start has stored its source, the lookup falls back to one found on the object.
  if (AudioSource* s = source_.get()) return s;
  return gameObject().getComponent<AudioSource>();
}

void ClickSound::start() {
  AudioSource* s = gameObject().addComponent<AudioSource>();
  s->clip = sound;
  s->playOnAwake = false;
  source_ = s;
  if (Button* b = button()) {
    // The listener captures a Ref and checks it at click time instead of relying on a raw this.
    Ref<ClickSound> self(this);
    b->onClick.addListener([self] {
      if (ClickSound* c = self.get()) c->PlaySound();
    });
  }
}

void ClickSound::PlaySound() {
  if (AudioSource* s = source()) s->playOneShot(sound);
}

}  // namespace tr
