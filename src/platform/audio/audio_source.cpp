/*
 * Turns a component's play and stop into mixer calls tagged with its source id. With no mixer
 * attached, the same calls only note the id in AudioSystem, and isPlaying() asks whichever of the
 * two is in use.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth_clips.h"
#include "platform/core/engine_local.h"

namespace tr {
TR_REGISTER(AudioSource)

namespace {
uint32_t nextSourceId() {
  struct Counter {
    uint32_t next = 1;
  };
  return engineLocal<Counter>().next++;
}
}  // namespace

void AudioSource::awake() {
  // The id comes first, since play() tags its voices with it.
  id_ = nextSourceId();
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
  ++plays_;
  if (AudioMixer* m = AudioSystem::mixer())
    m->restart(AudioSystem::clip(clip), volume, loop, id_);
  else
    AudioSystem::notePlay(id_, loop);
}

// An empty name falls back to the source's own clip. The voice does not loop, whatever the loop
// field says.
void AudioSource::playOneShot(const std::string& clipName) {
  ++plays_;
  if (AudioMixer* m = AudioSystem::mixer())
    m->play(AudioSystem::clip(clipName.empty() ? clip : clipName), volume, false, id_);
  else
    AudioSystem::notePlay(id_, false);
}

void AudioSource::stop() {
  if (AudioMixer* m = AudioSystem::mixer())
    m->stopSource(id_);
  else
    AudioSystem::noteStop(id_);
}

bool AudioSource::isPlaying() const {
  if (AudioMixer* m = AudioSystem::mixer()) return m->isSourcePlaying(id_);
  return AudioSystem::noted(id_);
}

bool AudioListener::pause() { return AudioSystem::paused(); }
void AudioListener::setPause(bool p) { AudioSystem::setPaused(p); }
float AudioListener::volume() { return AudioSystem::volume(); }
void AudioListener::setVolume(float v) { AudioSystem::setVolume(v); }

}  // namespace tr
