// Runs the game's audio: owns the mixer and its backend and attaches the
// mixer to AudioSystem so sources play into it. With a device the device
// pulls samples; without one (headless, or no device) each frame advances
// the mixer by the frame's real time into a scratch buffer, so clips end
// and pause and volume stay observable. The last frame's peak level is kept
// for tests and meters.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/engine_system.h"

namespace tr {

class AudioEngineSystem : public EngineSystem {
 public:
  // useDevice false: never open a device (headless runs).
  explicit AudioEngineSystem(bool useDevice);
  ~AudioEngineSystem() override;
  const char* name() const override { return "audio"; }
  void endFrame() override;

  AudioMixer& mixer() { return mixer_; }
  bool hasDevice() const { return device_; }
  float lastPeak() const { return peak_; }

 private:
  AudioMixer mixer_;
  std::unique_ptr<AudioBackend> backend_;
  bool device_ = false;
  std::vector<float> scratch_;
  double owed_ = 0;
  float peak_ = 0;
};

}  // namespace tr
