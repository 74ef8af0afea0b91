// The transform of a scene object: local position, rotation and scale
// relative to the parent, world-space views derived from them, and a change
// stamp that moves whenever the world pose may have changed (a write to it,
// to an ancestor, or a new parent), so followers can skip unchanged ones.
// A watcher hears of those changes as they happen, so what follows a few
// moving objects among many standing ones looks at the moving ones only.
#pragma once
#include "platform/core/math.h"

namespace tr {

class GameObject;

// Told that a watched transform's world pose may have changed: once, at the
// first change after the watch began or was re-armed, however many writes
// follow. The watcher keeps its own list of what to look at, and re-arms
// each transform once it has looked.
class TransformWatcher {
 public:
  virtual void transformChanged(GameObject& object) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return pos_; }
  Quat localRotation() const { return rot_; }
  Vec3 localScale() const { return scale_; }
  void setLocalPosition(Vec3 p) { assign(pos_, p); }
  void setLocalRotation(Quat q) { assign(rot_, glm::normalize(q)); }
  void setLocalScale(Vec3 s) { assign(scale_, s); }
  Vec3 localEulerAngles() const { return toEulerDegrees(rot_); }
  void setLocalEulerAngles(Vec3 deg) { assign(rot_, eulerDegrees(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 deg) { setRotation(eulerDegrees(deg)); }
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }

  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;
  Mat4 parentWorldMatrix() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }
  Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1)); }

  // Turns the object so its forward (+z) points at the target.
  void lookAt(Vec3 target, Vec3 worldUp = kUp);
  // Rotates the object about a world axis through a world point.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Rotates by Euler degrees about the object's own axes.
  void rotateLocal(Vec3 degrees);
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  GameObject& gameObject() const { return *owner_; }

  // Differs from any earlier value once this transform, an ancestor or the
  // parent changed. Writes that keep the value leave it.
  uint64_t changeStamp() const { return stamp_; }
  // Moves the stamp of this transform and of every descendant.
  void markChanged();

  // One watcher per transform (null stops the watch); setting one arms it.
  // The watcher must outlive the watch or end it.
  void setWatcher(TransformWatcher* w) {
    watcher_ = w;
    watchArmed_ = w != nullptr;
  }
  TransformWatcher* watcher() const { return watcher_; }
  // The next change is told again.
  void rearmWatcher() { watchArmed_ = watcher_ != nullptr; }

 private:
  template <class V>
  void assign(V& field, const V& value) {
    const bool same = field == value;
    field = value;
    if (!same) markChanged();
  }
  GameObject* owner_;
  TransformWatcher* watcher_ = nullptr;
  bool watchArmed_ = false;
  uint64_t stamp_ = 1;
  Vec3 pos_{0};
  Quat rot_{1, 0, 0, 0};
  Vec3 scale_{1};
};

}  // namespace tr
