#include "platform/audio/audio_backend.h"

namespace tr {
namespace {

// No device: nothing pulls from the mixer, so its owner decides when mix() runs.
class NullAudioBackend final : public AudioBackend {
 public:
  bool start(AudioMixer&) override { return false; }
  void stop() override {}
  bool hasDevice() const override { return false; }
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace tr
