// Software mixer: plays mono clips as voices into an interleaved stereo float
// stream. Voices are grouped by a caller-chosen source id (one per audio
// source in the game) so a source can be stopped or re-levelled as a whole.
// Thread-safe: a backend's device thread calls mix() while the game calls the
// rest. Several play() calls on one source overlap; use restart() for the
// usual "play this source from the top" that first stops its voices.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tr {

class AudioMixer {
 public:
  using VoiceId = uint32_t;  // 0 = none; ids of finished voices read as not playing

  static constexpr int kMaxVoices = 64;

  explicit AudioMixer(int sampleRate = 44100);

  // Starts a voice; returns 0 for a null or empty clip. At kMaxVoices the
  // oldest one-shot voice makes room (or, if all loop, nothing plays).
  VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, uint32_t sourceId);
  // stopSource(sourceId) and play() as one step.
  VoiceId restart(std::shared_ptr<const AudioClip> clip, float volume, bool loop, uint32_t sourceId);

  void stop(VoiceId id);
  bool isPlaying(VoiceId id) const;

  void stopSource(uint32_t sourceId);  // stops every voice of that source
  bool isSourcePlaying(uint32_t sourceId) const;
  void setSourceVolume(uint32_t sourceId, float volume);  // applies to its current voices

  // Global pause: voices keep their position and resume on unpause.
  void setPaused(bool paused);
  bool paused() const;
  void setMasterVolume(float volume);  // clamped to 0..1
  float masterVolume() const;

  // Writes frames * 2 floats (left, right) and advances voices; silence while
  // paused. Clips at another sample rate are resampled linearly.
  void mix(float* outStereoInterleaved, int frames);

  int activeVoices() const;
  int sampleRate() const { return sampleRate_; }

 private:
  struct Voice {
    VoiceId id;
    uint32_t source;
    std::shared_ptr<const AudioClip> clip;
    double position;  // in clip samples
    double step;      // clip samples per output frame
    float volume;
    bool loop;
  };

  VoiceId playLocked(std::shared_ptr<const AudioClip> clip, float volume, bool loop, uint32_t sourceId);
  void stopSourceLocked(uint32_t sourceId);
  // Adds one voice's frames into out; returns false once a one-shot ends.
  bool mixVoice(Voice& v, float* out, int frames) const;

  mutable std::mutex mutex_;
  const int sampleRate_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1.0f;
  bool paused_ = false;
};

}  // namespace tr
