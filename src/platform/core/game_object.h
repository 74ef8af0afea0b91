// A scene object: name, tag, own active flag and active-in-hierarchy,
// ordered children, a transform and its components. Objects live in the
// World's slot table; code holds them through ObjectRef.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace tr {

class TypeInfo;
class World;
using SceneId = uint32_t;  // 0 = not in a scene (a prefab template)

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changing activity enables or disables the components of this object and
  // of every descendant whose activity follows; components created by a
  // scene are created the first time their object becomes active.
  void setActive(bool active);

  ObjectRef ref() const { return ObjectRef(id_); }
  HandleId handleId() const { return id_; }
  ObjectRef parent() const { return parent_; }
  // Re-parents (empty = to the root). With keepWorldPose the world pose stays.
  void setParent(ObjectRef parent, bool keepWorldPose = true);
  const std::vector<ObjectRef>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A direct child by name, or a descendant by a "a/b/c" path.
  GameObject* findChild(std::string_view nameOrPath) const;
  // Object path from its root, names joined with '/'.
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneId scene() const { return scene_; }
  bool isTemplate() const { return scene_ == 0; }
  World& world() const { return world_; }

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* addComponent(const TypeInfo& type);
  Component* addComponent(std::string_view typeName);
  template <class T>
  T* addComponent();

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object and its descendants, depth-first in scene order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Visits this object and its descendants depth-first in scene order.
  template <class F>
  void visit(F&& f, bool includeInactive = true);

 private:
  friend class World;
  friend class Component;
  void refreshActive(bool parentActive);
  bool parentActive() const;

 public:
  // Holds the object (and its tree) inactive while it is being built; waking
  // it runs the creation moments of everything inside in scene order.
  void setDormant(bool d);

 private:
  void attachComponent(std::unique_ptr<Component> c, bool runLifecycle);

  World& world_;
  HandleId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool dormant_ = false;  // held inactive while a scene or copy is being built
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  SceneId scene_ = 0;
};

}  // namespace tr

#include "platform/core/component.h"

namespace tr {

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(T::staticType()));
}

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
  return out;
}

template <class F>
void GameObject::visit(F&& f, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  for (size_t i = 0; i < children_.size(); ++i)
    if (GameObject* c = children_[i].get()) c->visit(f, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  const_cast<GameObject*>(this)->visit(
      [&](GameObject& o) {
        if (!found) found = o.getComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<GameObject*>(this)->visit(
      [&](GameObject& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent().get())
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace tr
