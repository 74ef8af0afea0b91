#include <dlfcn.h>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"
#include "platform/os/sdl_library.h"

namespace tr {
namespace {

// ALSA writes its own lines to stderr when it finds no sound card ("ALSA
// lib confmisc.c: cannot find card '0'" and a dozen more), which SDL does
// not stop. A handler that drops them is installed in the same libasound
// SDL loads (dlopen hands out one instance); SDL's own error still reaches
// our log. Without libasound there is nothing to quieten.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void* quietenAlsa() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return nullptr;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaLine);
  return alsa;
}

// Opens the default SDL audio device as 32-bit float stereo at the mixer's
// rate (SDL converts if the hardware differs) and feeds it from the mixer on
// SDL's audio thread. The mixer's own lock makes that safe.
class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override {
    stop();
    if (alsa_) ::dlclose(alsa_);
  }

  bool start(AudioMixer& mixer) override {
    stop();
    std::string missing;
    if (!sdl_.open(&missing)) return runSilent(missing);
    if (!alsa_) alsa_ = quietenAlsa();
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return runSilent(sdl_->GetError());
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      std::string reason = sdl_->GetError();
      stop();
      return runSilent(reason);
    }
    const char* driver = sdl_->GetCurrentAudioDriver();
    Log::debug("SdlAudio", std::string("audio device open on driver ") + (driver ? driver : "?") + " at " +
                               std::to_string(have.freq) + " Hz");
    sdl_->PauseAudioDevice(device_, 0);
    return true;
  }

  void stop() override {
    if (device_ != 0) sdl_->CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }

  bool hasDevice() const override { return device_ != 0; }

 private:
  SdlLibrary sdl_;  // loaded when a device is first wanted
  static void SDLCALL pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * 2));
  }

  bool runSilent(const std::string& reason) {
    if (!warned_) {
      Log::debug("SdlAudio", "cannot open an audio device: " + reason);
      Log::warning("SdlAudio", "no audio device: running silent");
    }
    warned_ = true;
    return false;
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool warned_ = false;
  void* alsa_ = nullptr;  // our hold on libasound, so its handler stays ours while SDL uses it
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

}  // namespace tr
