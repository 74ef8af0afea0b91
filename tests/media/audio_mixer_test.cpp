/*
 * Checks the mixer's samples and its voice bookkeeping by pulling frames by hand instead of
 * waiting for a sound device. Each test plays clips of known shape on a fresh mixer, asks for
 * frames through pull, and compares the left channel or the voice queries with values worked out
 * from the clip. The playback position moves with the frames pulled, so the order and size of the
 * pulls decide what a later expectation sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"

namespace tr {
namespace {

// Sample i holds i / n, so an output value tells which clip position it came from: with n = 1000,
// 0.099 is sample 99.
std::shared_ptr<const AudioClip> rampClip(int n, int rate = 44100) {
  auto c = std::make_shared<AudioClip>();
  c->name = "ramp";
  c->sampleRate = rate;
  for (int i = 0; i < n; ++i) c->samples.push_back(float(i) / float(n));
  return c;
}

std::shared_ptr<const AudioClip> constantClip(int n, float v) {
  auto c = std::make_shared<AudioClip>();
  c->name = "constant";
  c->samples.assign(size_t(n), v);
  return c;
}

// Mixer driven by hand through the null backend, as a silent game runs.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = makeNullAudioBackend();
    // The null backend is expected to report no start and no device, which leaves pull to drive
    // the mixer.
    EXPECT_FALSE(backend_->start(mixer_));
    EXPECT_FALSE(backend_->hasDevice());
  }
  void TearDown() override { backend_->stop(); }

  // Mixes frames and returns the left channel.
  std::vector<float> pull(int frames) {
    // 123 lies outside the clamped output range, so a frame that mix leaves unwritten cannot pass
    // for silence.
    std::vector<float> stereo(size_t(frames) * 2, 123.0f);
    mixer_.mix(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      left[size_t(i)] = stereo[size_t(2 * i)];
      EXPECT_EQ(stereo[size_t(2 * i)], stereo[size_t(2 * i + 1)]) << "mono clips play centred";
    }
    return left;
  }
  static float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
  }

  AudioMixer mixer_;
  std::unique_ptr<AudioBackend> backend_;
};

TEST_F(MixerTest, PauseSilencesAndResumesAtTheSamePosition) {
  mixer_.play(rampClip(1000), 1.0f, false, 1);
  std::vector<float> a = pull(100);
  EXPECT_FLOAT_EQ(a[99], 0.099f);
  mixer_.setPaused(true);
  EXPECT_TRUE(mixer_.paused());
  // The paused frames must not use up the clip: the next pull has to begin at sample 100, not 600.
  EXPECT_EQ(peak(pull(500)), 0.0f);
  EXPECT_TRUE(mixer_.isSourcePlaying(1));
  mixer_.setPaused(false);
  std::vector<float> b = pull(10);
  EXPECT_FLOAT_EQ(b[0], 0.100f);
}

TEST_F(MixerTest, MasterVolumeScalesThePeak) {
  struct Case {
    float master, expectedPeak;
  };
  for (Case c : {Case{1.0f, 0.8f}, Case{0.5f, 0.4f}, Case{0.0f, 0.0f}, Case{2.0f, 0.8f}}) {
    SCOPED_TRACE(c.master);
    mixer_.setMasterVolume(c.master);
    // restart leaves one voice on source 1, so a peak is not the sum of two cases.
    mixer_.restart(constantClip(100, 0.8f), 1.0f, false, 1);
    EXPECT_FLOAT_EQ(peak(pull(100)), c.expectedPeak);
  }
  EXPECT_FLOAT_EQ(mixer_.masterVolume(), 1.0f) << "clamped to 0..1";
}

TEST_F(MixerTest, LoopKeepsPlayingPastTheClipEnd) {
  AudioMixer::VoiceId id = mixer_.play(rampClip(100), 1.0f, true, 3);
  std::vector<float> s = pull(350);
  // The 100-sample ramp runs three and a half times: frame 250 is sample 50 of the third pass, and
  // frame 300 is sample 0 of the fourth.
  EXPECT_FLOAT_EQ(s[250], 0.50f);
  EXPECT_FLOAT_EQ(s[300], 0.0f);
  EXPECT_TRUE(mixer_.isPlaying(id));
  EXPECT_TRUE(mixer_.isSourcePlaying(3));
}

TEST_F(MixerTest, OneShotEndsAndItsIdsReadAsNotPlaying) {
  AudioMixer::VoiceId id = mixer_.play(constantClip(100, 0.5f), 1.0f, false, 4);
  ASSERT_NE(id, 0u);
  pull(60);
  EXPECT_TRUE(mixer_.isPlaying(id));
  std::vector<float> s = pull(60);
  // The first pull took 60 of 100 samples, so index 39 is the last sample and index 40 is silence.
  EXPECT_FLOAT_EQ(s[39], 0.5f);
  EXPECT_FLOAT_EQ(s[40], 0.0f);
  EXPECT_FALSE(mixer_.isPlaying(id));
  EXPECT_FALSE(mixer_.isSourcePlaying(4));
  EXPECT_EQ(mixer_.activeVoices(), 0);
  // 0 is what play returns when nothing starts, so it must not read as playing.
  EXPECT_FALSE(mixer_.isPlaying(0));
}

TEST_F(MixerTest, StopSourceStopsOnlyThatSourcesVoices) {
  mixer_.play(constantClip(1000, 0.1f), 1.0f, true, 7);
  mixer_.play(constantClip(1000, 0.1f), 1.0f, false, 7);
  AudioMixer::VoiceId other = mixer_.play(constantClip(1000, 0.1f), 1.0f, false, 8);
  EXPECT_EQ(mixer_.activeVoices(), 3);
  mixer_.stopSource(7);
  EXPECT_FALSE(mixer_.isSourcePlaying(7));
  EXPECT_TRUE(mixer_.isSourcePlaying(8));
  EXPECT_TRUE(mixer_.isPlaying(other));
  EXPECT_EQ(mixer_.activeVoices(), 1);
  mixer_.stop(other);
  EXPECT_EQ(mixer_.activeVoices(), 0);
}

TEST_F(MixerTest, PlaysOnOneSourceOverlapWhileRestartReplaces) {
  mixer_.play(constantClip(1000, 0.2f), 1.0f, false, 5);
  mixer_.play(constantClip(1000, 0.2f), 1.0f, false, 5);
  EXPECT_FLOAT_EQ(pull(1)[0], 0.4f);
  mixer_.restart(constantClip(1000, 0.2f), 1.0f, false, 5);
  EXPECT_EQ(mixer_.activeVoices(), 1);
  EXPECT_FLOAT_EQ(pull(1)[0], 0.2f);
}

TEST_F(MixerTest, SourceVolumeScalesItsVoices) {
  mixer_.play(constantClip(1000, 0.5f), 1.0f, true, 2);
  mixer_.play(constantClip(1000, 0.5f), 1.0f, true, 9);
  mixer_.setSourceVolume(2, 0.5f);
  // Source 2 gives 0.5 * 0.5 = 0.25, while source 9 keeps its full 0.5.
  EXPECT_FLOAT_EQ(pull(1)[0], 0.25f + 0.5f);
}

TEST_F(MixerTest, OutputIsClampedAndNothingPlaysFromEmptyClips) {
  // Four voices add up to 3.6, well past the limit of 1.
  for (int i = 0; i < 4; ++i) mixer_.play(constantClip(10, 0.9f), 1.0f, false, 1);
  EXPECT_FLOAT_EQ(peak(pull(5)), 1.0f);
  EXPECT_EQ(mixer_.play(nullptr, 1.0f, false, 1), 0u);
  EXPECT_EQ(mixer_.play(constantClip(0, 0.0f), 1.0f, false, 1), 0u);
}

TEST_F(MixerTest, VoiceCapDropsTheOldestOneShot) {
  AudioMixer::VoiceId first = mixer_.play(constantClip(100, 0.0f), 1.0f, false, 1);
  // Counting starts at 1 because the first voice already holds a slot; the cap is exactly full
  // before the extra play.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) mixer_.play(constantClip(100, 0.0f), 1.0f, false, 1);
  AudioMixer::VoiceId extra = mixer_.play(constantClip(100, 0.0f), 1.0f, false, 2);
  EXPECT_NE(extra, 0u);
  EXPECT_EQ(mixer_.activeVoices(), AudioMixer::kMaxVoices);
  EXPECT_FALSE(mixer_.isPlaying(first));
}

TEST_F(MixerTest, ClipsAtAnotherRateAreResampled) {
  // The clip has half the output rate, so each frame advances half a sample. Frame 100 is sample
  // 50, and 100 samples last 200 frames.
  mixer_.play(rampClip(100, 22050), 1.0f, false, 1);
  std::vector<float> s = pull(220);
  EXPECT_FLOAT_EQ(s[1], 0.005f);  // half way between the first two samples
  EXPECT_FLOAT_EQ(s[100], 0.5f);
  EXPECT_GT(s[199], 0.0f);
  EXPECT_FLOAT_EQ(s[200], 0.0f);
}

}  // namespace
}  // namespace tr
