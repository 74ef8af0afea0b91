// Output devices for the mixer. The SDL backend opens the default audio
// device and pulls samples from the mixer on SDL's audio thread; the null
// backend has no device, so tests (and silent runs) call mixer.mix() directly.
// The mixer must outlive a started backend; stop() (or destruction) detaches.
#pragma once
#include <memory>

#include "platform/audio/audio_mixer.h"

namespace tr {

class AudioBackend {
 public:
  virtual ~AudioBackend();
  // Returns true when sound reaches a device; false means the game runs
  // silent, which is not an error (a warning has been logged once).
  virtual bool start(AudioMixer& mixer) = 0;
  virtual void stop() = 0;
  virtual bool hasDevice() const = 0;
};

std::unique_ptr<AudioBackend> makeSdlAudioBackend();
std::unique_ptr<AudioBackend> makeNullAudioBackend();

}  // namespace tr
