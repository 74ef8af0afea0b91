/*
 * Keeps the pause, volume, clip cache and noted plays in one engine-local State, apart from the
 * mixer, which it only points to. Setters store the value and then pass it to an attached mixer,
 * so the settings outlast it.
 */
#include "platform/audio/audio_system.h"

#include <map>
#include <set>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/synth_clips.h"
#include "platform/core/engine_local.h"

namespace tr {
namespace {
struct State {
  AudioMixer* mixer = nullptr;
  bool paused = false;
  float volume = 1;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  std::set<uint32_t> playing;
};
State& st() {
  return engineLocal<State>();
}
}  // namespace

AudioMixer* AudioSystem::mixer() { return st().mixer; }
void AudioSystem::attachMixer(AudioMixer* m) {
  st().mixer = m;
  if (m) {
    // Brings the new mixer in line with settings made before it was attached.
    m->setPaused(st().paused);
    m->setMasterVolume(st().volume);
  }
}

std::shared_ptr<const AudioClip> AudioSystem::clip(const std::string& name) {
  auto& c = st().clips;
  auto it = c.find(name);
  if (it != c.end()) return it->second;
  auto made = synthClip(name);
  // A null result is cached too, so an unknown name is looked up in the synthesiser only once.
  c[name] = made;
  return made;
}

bool AudioSystem::paused() { return st().paused; }
void AudioSystem::setPaused(bool p) {
  st().paused = p;
  if (st().mixer) st().mixer->setPaused(p);
}
float AudioSystem::volume() { return st().volume; }
void AudioSystem::setVolume(float v) {
  st().volume = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (st().mixer) st().mixer->setMasterVolume(st().volume);
}
void AudioSystem::reset() {
  // Goes through the setters so an attached mixer follows; cached clips stay.
  setPaused(false);
  setVolume(1);
  st().playing.clear();
}

void AudioSystem::notePlay(uint32_t s, bool) { st().playing.insert(s); }
void AudioSystem::noteStop(uint32_t s) { st().playing.erase(s); }
bool AudioSystem::noted(uint32_t s) { return st().playing.count(s) > 0; }

}  // namespace tr
