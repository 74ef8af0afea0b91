// Engine-wide audio state: the global pause and master volume (they survive
// scene loads), the synthesised clips by name, and the mixer the sources
// play into. With no mixer attached (logic tests) plays are only noted.
#pragma once
#include <memory>
#include <string>

namespace tr {

class AudioMixer;
struct AudioClip;

class AudioSystem {
 public:
  static AudioMixer* mixer();
  static void attachMixer(AudioMixer* m);  // null detaches
  static std::shared_ptr<const AudioClip> clip(const std::string& name);  // cached; null for unknown
  static bool paused();
  static void setPaused(bool p);
  static float volume();
  static void setVolume(float v);
  static void reset();  // pause off, volume 1 (a new engine run)

  // Without a mixer: a looped play is "playing" until stopped; a one-shot
  // counts as playing until the next frame.
  static void notePlay(uint32_t source, bool loop);
  static void noteStop(uint32_t source);
  static bool noted(uint32_t source);
};

}  // namespace tr
