/*
 * Keeps a tree of scene objects consistent while activity, parents and components change. Changes
 * to an object's own flag, its dormant hold or its parent end in refreshActive, which works out
 * the effective activity and passes it down the tree, asking the world to wake or disable
 * components on the way. A new component is attached and registered with the world, and is woken
 * at once only when its object is already active.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace tr {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

// A root has no parent to hold it back, so it counts as under an active one.
bool GameObject::parentActive() const {
  GameObject* p = parent_.get();
  return p ? p->activeInHierarchy_ : true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parentActive());
}

void GameObject::setDormant(bool d) {
  if (dormant_ == d) return;
  dormant_ = d;
  refreshActive(parentActive());
}

void GameObject::refreshActive(bool parentIsActive) {
  bool now = parentIsActive && activeSelf_ && !dormant_ && !destroying_ && scene_ != 0;
  // With this result unchanged, the descendants' input is unchanged too, so the walk can stop
  // here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components of this object first, then the children in order: a parent's
  // creation moments run before its children's.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now)
      world_.awakeAndEnable(c);
    else
      world_.disableComponent(c);
    // The nested call has already walked components and children with the newer value; going on
    // would apply the stale one.
    if (activeInHierarchy_ != now) return;  // a moment changed our activity again
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (GameObject* ch = children_[i].get()) ch->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(ObjectRef newParent, bool keepWorldPose) {
  GameObject* np = newParent.get();
  if (np == parent_.get()) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused as well.
  for (GameObject* p = np; p; p = p->parent().get())
    if (p == this) {
      Log::error("GameObject@" + path(), "cannot parent an object under its own descendant");
      return;
    }
  // Read while the old parent still applies; after the switch the same local values would give
  // another pose.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossyScale();
  if (GameObject* old = parent_.get()) {
    auto& v = old->children_;
    v.erase(std::remove(v.begin(), v.end(), ref()), v.end());
  } else {
    world_.setRootOrder(this, false);
  }
  parent_ = newParent;
  if (np) {
    np->children_.push_back(ref());
    // Must precede refreshActive below, which reads scene_: moved under a template (scene 0), the
    // subtree goes inactive.
    if (np->scene_ != scene_) {
      // a child lives in its parent's scene
      visit([&](GameObject& o) { o.scene_ = np->scene_; });
    }
  } else {
    world_.setRootOrder(this, true);
  }
  if (keepWorldPose) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
    Vec3 ps = np ? np->transform().lossyScale() : Vec3(1);
    // World scale over the parent's, per axis: 6 under a parent of 2 becomes 3. A parent axis of 0
    // cannot divide, so the world value is stored as it is.
    transform_.setLocalScale(Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z));
  }
  transform_.markChanged();
  refreshActive(parentActive());
}

// Each step takes the first child of that name and never goes back to try a same-named sibling. An
// empty path gives nullptr, since cur is still this object.
GameObject* GameObject::findChild(std::string_view p) const {
  const GameObject* cur = this;
  while (!p.empty() && cur) {
    size_t slash = p.find('/');
    std::string_view part = p.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (GameObject* g = c.get(); g && g->name_ == part) {
        next = g;
        break;
      }
    cur = next;
    if (slash == std::string_view::npos) break;
    p = p.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (GameObject* o = parent_.get(); o; o = o->parent_.get()) p = o->name_ + "/" + p;
  return p;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::error("GameObject@" + path(), "type " + type.name + " is not a component");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  // Set before attaching, which registers the component and may run its creation moments.
  c->type_ = &type;
  Component* raw = c.get();
  attachComponent(std::move(c), true);
  return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  if (!t) {
    Log::error("GameObject@" + path(), "unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  return addComponent(*t);
}

void GameObject::attachComponent(std::unique_ptr<Component> c, bool runLifecycle) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_.registerComponent(raw);
  if (runLifecycle && activeInHierarchy_) world_.awakeAndEnable(raw);
}

}  // namespace tr
