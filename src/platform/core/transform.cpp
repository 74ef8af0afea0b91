/*
 * Keeps position, rotation and scale relative to the parent and works out world values by walking
 * up the parents on each call, with nothing cached here. World setters convert into the parent's
 * space before storing, and markChanged carries a change down to all descendants.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace tr {

Mat4 Transform::localMatrix() const {
  // Scale applies first, then rotation, then translation: with position (1,0,0) and scale 2, the
  // local point (1,0,0) lands at (3,0,0).
  Mat4 m = glm::translate(Mat4(1), pos_) * glm::mat4_cast(rot_);
  return glm::scale(m, scale_);
}

Mat4 Transform::parentWorldMatrix() const {
  GameObject* p = owner_->parent().get();
  return p ? p->transform().worldMatrix() : Mat4(1);
}

Mat4 Transform::worldMatrix() const {
  GameObject* p = owner_->parent().get();
  return p ? p->transform().worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
  GameObject* p = owner_->parent().get();
  return p ? Vec3(p->transform().worldMatrix() * Vec4(pos_, 1)) : pos_;
}

Quat Transform::rotation() const {
  GameObject* p = owner_->parent().get();
  return p ? glm::normalize(p->transform().rotation() * rot_) : rot_;
}

Vec3 Transform::lossyScale() const {
  GameObject* p = owner_->parent().get();
  // A plain product per axis that ignores rotations between the levels, so it is exact only where
  // they keep the axes aligned.
  return p ? p->transform().lossyScale() * scale_ : scale_;
}

void Transform::setPosition(Vec3 p) {
  GameObject* par = owner_->parent().get();
  // Needs an invertible parent matrix, so no scale of zero further up.
  assign(pos_, par ? Vec3(glm::inverse(par->transform().worldMatrix()) * Vec4(p, 1)) : p);
}

void Transform::setRotation(Quat q) {
  GameObject* par = owner_->parent().get();
  assign(rot_, glm::normalize(par ? glm::inverse(par->transform().rotation()) * q : q));
}

void Transform::markChanged() {
  ++stamp_;
  if (watchArmed_) {
    // Disarmed before the call, so the watcher hears once per arming and may arm again from inside
    // it.
    watchArmed_ = false;
    watcher_->transformChanged(*owner_);
  }
  for (const ObjectRef& c : owner_->children())
    if (GameObject* child = c.get()) child->transform().markChanged();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  Vec3 up = worldUp;
  // Looking straight down with up (0,1,0) gives a dot of -1 and no usable sideways axis, so +z
  // stands in.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // quatLookAtLH gives a rotation whose +z points along dir.
  setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  Vec3 p = position();
  setPosition(point + q * (p - point));
  setRotation(q * rotation());
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::rotateLocal(Vec3 degrees) { assign(rot_, glm::normalize(rot_ * eulerDegrees(degrees))); }

}  // namespace tr
