/*
 * Mixes mono clips into clamped stereo. Play calls append voices to one list, and mix() walks it,
 * adding each voice's samples and dropping those that end. The game and the device thread share
 * that list, the pause flag and the master volume, so public methods that touch them take the
 * mutex. The Locked helpers and mixVoice() rely on it being held already; it is not recursive, so
 * they must not call the locking methods.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tr {

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
  // The voice count never exceeds this, so adding one does not reallocate.
  voices_.reserve(kMaxVoices);
}

AudioMixer::VoiceId AudioMixer::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                     uint32_t sourceId) {
  std::lock_guard lock(mutex_);
  return playLocked(std::move(clip), volume, loop, sourceId);
}

AudioMixer::VoiceId AudioMixer::restart(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                        uint32_t sourceId) {
  std::lock_guard lock(mutex_);
  // One lock covers both steps, so mix() cannot run between them. The old voices stop even when
  // the new clip is then refused.
  stopSourceLocked(sourceId);
  return playLocked(std::move(clip), volume, loop, sourceId);
}

AudioMixer::VoiceId AudioMixer::playLocked(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                           uint32_t sourceId) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
  if (int(voices_.size()) >= kMaxVoices) {
    // Voices are appended and erased in order, so the first one-shot found is the oldest.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return 0;
    voices_.erase(oldest);
  }
  VoiceId id = nextId_++;
  // Skips 0 when the counter wraps, since 0 means no voice.
  if (nextId_ == 0) nextId_ = 1;
  // A 22050 Hz clip in a 44100 Hz mixer gives 0.5, so each sample spans two frames.
  double step = double(clip->sampleRate) / double(sampleRate_);
  voices_.push_back({id, sourceId, std::move(clip), 0.0, step, std::max(volume, 0.0f), loop});
  return id;
}

void AudioMixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

bool AudioMixer::isPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return id != 0 && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

void AudioMixer::stopSource(uint32_t sourceId) {
  std::lock_guard lock(mutex_);
  stopSourceLocked(sourceId);
}

void AudioMixer::stopSourceLocked(uint32_t sourceId) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == sourceId; });
}

bool AudioMixer::isSourcePlaying(uint32_t sourceId) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == sourceId; });
}

void AudioMixer::setSourceVolume(uint32_t sourceId, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.source == sourceId) v.volume = std::max(volume, 0.0f);
}

void AudioMixer::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool AudioMixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void AudioMixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

int AudioMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return int(voices_.size());
}

bool AudioMixer::mixVoice(Voice& v, float* out, int frames) const {
  const std::vector<float>& s = v.clip->samples;
  const double length = double(s.size());
  const float gain = v.volume * master_;
  for (int f = 0; f < frames; ++f) {
    if (v.position >= length) {
      if (!v.loop) return false;
      // Keeps the overshoot so loops stay in time: with length 100, position 100.5 becomes 0.5.
      // The length is not 0, as playLocked() refuses empty clips.
      v.position = std::fmod(v.position, length);
    }
    size_t i = size_t(v.position);
    float value = s[i];
    double frac = v.position - double(i);
    if (frac > 0) {
      // Interpolate towards the next sample, wrapping for loops.
      size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
      value += float(frac) * (s[j] - value);
    }
    value *= gain;
    out[2 * f] += value;
    out[2 * f + 1] += value;
    v.position += v.step;
  }
  // Ends a one-shot right after its last sample rather than on the next mix().
  return v.loop || v.position < length;
}

void AudioMixer::mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  std::lock_guard lock(mutex_);
  // The buffer is already zeroed, so a pause gives silence and positions stand still.
  if (paused_) return;
  // remove_if visits each voice exactly once, in order: mix it and drop it if it ended.
  std::erase_if(voices_, [&](Voice& v) { return !mixVoice(v, out, frames); });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tr
