// A sound source on an object: plays its clip (a synthesised clip named in
// the scene: "click", "coin", "hit", "finish", "engine", "reverse"), once
// or looped; playOneShot plays over earlier plays. AudioListener holds the
// two engine-wide settings: the global pause and the master volume.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AudioSource : public Component {
 public:
  TR_COMPONENT(AudioSource)
  std::string clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void play();                                   // restarts the clip
  void playOneShot(const std::string& clipName);  // over earlier plays
  void stop();
  bool isPlaying() const;
  int playCount() const { return plays_; }  // plays started, for tests and debugging

  void Play() { play(); }
  void Stop() { stop(); }
  void awake() override;
  void onDisable() override;
  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
  }

  uint32_t sourceId() const { return id_; }

 private:
  uint32_t id_ = 0;
  int plays_ = 0;
};

class AudioListener {
 public:
  static bool pause();
  static void setPause(bool p);
  static float volume();
  static void setVolume(float v);
};

}  // namespace tr
