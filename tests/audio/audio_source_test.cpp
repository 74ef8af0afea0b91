/*
 * Plays a looping source through a test engine and judges the result by the peak level the audio
 * system reports and by the source's own state. Frames have to run between a change and a peak
 * reading, because the level comes from mixed sound. AudioSystem is shared by the whole process,
 * so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_engine_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::reset();
    auto sys = std::make_unique<AudioEngineSystem>(false);
    // Taken before the move, which leaves sys empty.
    audio = sys.get();
    t.engine->addSystem(std::move(sys));
    GameObject* o = t.engine->createObject("Speaker");
    src = o->addComponent<AudioSource>();
    src->clip = "engine";
    src->loop = true;
  }
  void TearDown() override { AudioSystem::reset(); }
  TestEngine t;
  AudioEngineSystem* audio = nullptr;
  AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, PauseAndVolumeAreObservableThroughTheNullBackend) {
  src->play();
  t.frames(3);
  EXPECT_TRUE(src->isPlaying());
  float full = audio->lastPeak();
  EXPECT_GT(full, 0.01f);
  AudioListener::setVolume(0.5f);
  t.frames(2);
  // With a full peak of 0.2, the halved level may lie between 0.08 and 0.12.
  EXPECT_NEAR(audio->lastPeak(), full * 0.5f, full * 0.1f);
  AudioListener::setPause(true);
  t.frames(2);
  EXPECT_EQ(audio->lastPeak(), 0.f);
  EXPECT_TRUE(AudioListener::pause());
  AudioListener::setPause(false);
  AudioListener::setVolume(0);
  t.frames(2);
  EXPECT_EQ(audio->lastPeak(), 0.f);
  EXPECT_TRUE(src->isPlaying()) << "volume 0 silences but keeps playing";
}

TEST_F(AudioSourceTest, OneShotsEndAndStopStops) {
  src->playOneShot("click");
  src->playOneShot("click");
  t.frames(50);  // a click is far shorter than a second
  src->loop = true;
  // The source loops since SetUp, yet one-shots still end.
  EXPECT_FALSE(src->isPlaying());
  src->play();
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  // Two one-shots and one play; stopping takes nothing off the count.
  EXPECT_EQ(src->playCount(), 3);
}

TEST_F(AudioSourceTest, PauseSurvivesSceneLoads) {
  t.writeScene("A", {{"objects", nlohmann::json::array()}});
  t.setScenes({"A"});
  AudioListener::setPause(true);
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  EXPECT_TRUE(AudioListener::pause());
}

}  // namespace
}  // namespace tr::test
