// Named animation clips: small tweens of the object's local position,
// scale or its renderer's colour, played by name ("Score" pops a coin).
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

struct AnimationClip {
  TR_RECORD(AnimationClip)
  std::string name;
  float duration = 0.5f;
  Vec3 moveBy{0};             // local offset at the end
  Vec3 scaleFrom{1}, scaleTo{1};
  bool tintColor = false;
  Color colorFrom{1}, colorTo{1};
  static void reflect(TypeBuilder<AnimationClip>& t) {
    t.field("name", &AnimationClip::name)
        .field("duration", &AnimationClip::duration)
        .field("moveBy", &AnimationClip::moveBy)
        .field("scaleFrom", &AnimationClip::scaleFrom)
        .field("scaleTo", &AnimationClip::scaleTo)
        .field("tintColor", &AnimationClip::tintColor)
        .field("colorFrom", &AnimationClip::colorFrom)
        .field("colorTo", &AnimationClip::colorTo);
  }
};

class Animation : public Component {
 public:
  TR_COMPONENT(Animation)
  std::vector<AnimationClip> clips;
  // Starts the named clip from its beginning; false if there is none.
  bool play(const std::string& clip);
  void Play(const std::string& clip) { play(clip); }
  bool isPlaying() const { return !current_.empty(); }
  const std::string& currentClip() const { return current_; }
  int playCount() const { return plays_; }

  void update() override;
  static void reflect(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips).op("Play", &Animation::Play);
  }

 private:
  std::string current_;
  float t_ = 0;
  Vec3 basePos_{0};
  int plays_ = 0;
};

}  // namespace tr
