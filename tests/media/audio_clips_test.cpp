/*
 * Checks the generated sound clips sample by sample, then starts and stops the SDL audio backend
 * under driver names forced through an environment variable. The variable is set before the
 * backend is made and restored when the test ends, so neither backend test affects the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_backend.h"
#include "platform/audio/synth_clips.h"
#include "platform/core/log.h"

namespace tr {
namespace {

TEST(SynthClips, EveryNamedClipIsAudibleAndInRange) {
  for (std::string_view name : kSynthClipNames) {
    SCOPED_TRACE(name);
    auto clip = synthClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    ASSERT_FALSE(clip->samples.empty());
    float peak = 0;
    for (float s : clip->samples) {
      // Needed before the peak: std::max(peak, NaN) returns peak, so a NaN sample would otherwise
      // go unnoticed.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f);
  }
  EXPECT_EQ(synthClip("trumpet"), nullptr);
  EXPECT_EQ(synthClip(""), nullptr);
}

TEST(SynthClips, LoopingClipsHaveNoSeam) {
  for (std::string_view name : {"engine", "reverse"}) {
    SCOPED_TRACE(name);
    auto clip = synthClip(name);
    const auto& s = clip->samples;
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    // When looped, the last sample is followed by the first, so that jump may be no larger than
    // the biggest step inside the clip, with 1% to spare.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep * 1.01f);
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The text is copied because setenv may invalidate the pointer from getenv; had_ tells a
    // variable that was empty from one that was unset.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as string literals do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlAudioBackend, StartsOnTheDummyDriverWithoutCrashing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer;
  auto backend = makeSdlAudioBackend();
  bool started = backend->start(mixer);
  EXPECT_EQ(started, backend->hasDevice());
  mixer.play(synthClip("click"), 1.0f, false, 1);
  backend->stop();
  EXPECT_FALSE(backend->hasDevice());
  backend->stop();  // twice is harmless
}

TEST(SdlAudioBackend, NoDeviceWarnsOnceAndRunsSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  AudioMixer mixer;
  auto backend = makeSdlAudioBackend();
  EXPECT_FALSE(backend->start(mixer));
  EXPECT_FALSE(backend->start(mixer));
  EXPECT_FALSE(backend->hasDevice());
  EXPECT_EQ(log.count("no audio device: running silent"), 1);
  float out[8];
  mixer.play(synthClip("coin"), 1.0f, false, 1);
  mixer.mix(out, 4);  // the mixer still works without a device
  EXPECT_TRUE(mixer.isSourcePlaying(1));
}

}  // namespace
}  // namespace tr
