/*
 * Attaches the mixer for the game's sources; when no device pulls from it, endFrame() mixes one
 * frame's worth itself.
 */
#include "platform/audio/audio_engine_system.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/time.h"

namespace tr {

AudioEngineSystem::AudioEngineSystem(bool useDevice) {
  backend_ = useDevice ? makeSdlAudioBackend() : makeNullAudioBackend();
  device_ = backend_->start(mixer_);
  AudioSystem::attachMixer(&mixer_);
}

AudioEngineSystem::~AudioEngineSystem() {
  // Detaches only our own mixer, leaving one attached later in place.
  if (AudioSystem::mixer() == &mixer_) AudioSystem::attachMixer(nullptr);
  backend_->stop();
}

void AudioEngineSystem::endFrame() {
  if (device_) return;
  double dt = Time::current() ? Time::current()->unscaledDeltaTime() : 0.02;
  // The fraction carries over so no time is lost: at 44100 Hz, 0.0167 s owes 736.47, so 736 frames
  // run now and 0.47 waits.
  owed_ += dt * mixer_.sampleRate();
  int frames = int(owed_);
  owed_ -= frames;
  if (frames <= 0) return;
  scratch_.resize(size_t(frames) * 2);
  mixer_.mix(scratch_.data(), frames);
  float p = 0;
  for (float s : scratch_) p = std::max(p, std::fabs(s));
  peak_ = p;
}

}  // namespace tr
