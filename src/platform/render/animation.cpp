/*
 * Plays one tween at a time: play() picks a clip and its starting point, and each update() moves
 * it on until its end. Position is offset from basePos_, while scale and colour are set outright
 * from the clip.
 */
#include "platform/render/animation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(Animation)

bool Animation::play(const std::string& name) {
  for (auto& c : clips)
    if (c.name == name) {
      // Taken only when nothing is playing, so a clip that interrupts another starts from the
      // resting place and not from halfway.
      if (current_.empty()) basePos_ = transform().localPosition();
      current_ = name;
      t_ = 0;
      ++plays_;
      return true;
    }
  logWarning("no clip named '" + name + "'");
  return false;
}

void Animation::update() {
  if (current_.empty()) return;
  const AnimationClip* clip = nullptr;
  for (auto& c : clips)
    if (c.name == current_) clip = &c;
  if (!clip) {
    current_.clear();
    return;
  }
  t_ += Time::current() ? Time::current()->deltaTime() : 0.02f;
  float k = clip->duration > 0 ? glm::clamp(t_ / clip->duration, 0.f, 1.f) : 1.f;
  transform().setLocalPosition(basePos_ + clip->moveBy * k);
  transform().setLocalScale(glm::mix(clip->scaleFrom, clip->scaleTo, k));
  if (clip->tintColor)
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->material()->color = glm::mix(clip->colorFrom, clip->colorTo, k);
  if (k >= 1) current_.clear();
}

}  // namespace tr
