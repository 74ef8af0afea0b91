#include "level/BreakawayBoard.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace tr {
TR_REGISTER(BreakawayBoard)

void BreakawayBoard::onTriggerEnter(const Contact& c) {
  if (knockedOver()) return;
  Collider* other = c.otherCollider.get();
  GameObject* by = c.otherObject.get();
  // Only something that moves knocks it over (not the ground it stands on).
  if (!other || !other->attachedRigidBody() || !by) return;
  upright_ = transform().rotation();
  Vec3 from = by->transform().position() - transform().position();
  towardFront_ = glm::dot(from, transform().forward()) > 0 ? -1.f : 1.f;
  fallen_ = 0;
}

void BreakawayBoard::update() {
  if (fallen_ < 0 || fallen_ > fallSeconds) return;
  fallen_ += Time::current() ? Time::current()->deltaTime() : 0.f;
  float t = std::clamp(fallen_ / std::max(fallSeconds, 1e-3f), 0.f, 1.f);
  // Turning about its own x axis by +90 degrees lays its top toward +z.
  float angle = towardFront_ * 1.5707964f * t * t;
  transform().setRotation(upright_ * glm::angleAxis(angle, Vec3(1, 0, 0)));
}

}  // namespace tr
