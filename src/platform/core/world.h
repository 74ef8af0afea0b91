// The world owns every scene object and component in slot tables that back
// the handles, runs the component moments in their order, and destroys
// objects at the end of the frame. Each Engine owns one World; handles made
// by it read empty in any other (see handle.h). Main thread only.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/slot_table.h"

namespace tr {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current engine's world (null when no engine runs).
  static World* current();

  // Creates an object in a scene (0 = a template, outside every scene).
  // Scene loaders create objects inactive-in-hierarchy and activate later;
  // a run-time creation is a root, active at once.
  GameObject* createObject(std::string name, SceneId scene, ObjectRef parent = {});
  GameObject* object(HandleId id) const;
  Component* component(HandleId id) const;

  // Destroys at the end of the frame (after `delaySeconds` of game time when
  // given). Children go with their parent.
  void destroy(ObjectRef o, float delaySeconds = 0);
  void destroy(Component* c);
  // Destroys at once; for scene unloads and teardown, never mid-frame.
  void destroyNow(GameObject* o);
  // Destroys every object, templates included (engine teardown).
  void destroyAll();

  // Roots of a scene, in creation order.
  std::vector<GameObject*> roots(SceneId scene) const;
  std::vector<GameObject*> allRoots() const;  // loaded scenes only, no templates
  // Moves a root object (and its tree) to another scene.
  void moveToScene(GameObject* root, SceneId scene);

  // Objects of loaded scenes (not templates) by tag / by name, scene order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;  // active objects only, as players expect
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // The first live component whose registered type is `typeName`, on any
  // object of a loaded scene (active or not). For calls between game folders
  // that may not include each other: call its operations by name.
  Component* findComponentOfTypeName(std::string_view typeName) const;

  // Frame phases (the Engine calls these in order).
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void runPostRender(GameObject& cameraObject);
  void flushDestroyed(double gameTime);

  // When the component was made, relative to the others (components run
  // their moments in this order).
  uint64_t creationOrder(const Component& c) const;

  size_t objectCount() const { return liveObjects_; }
  size_t componentCount() const { return liveComponents_; }

  // Internal, for GameObject/Component.
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  void componentEnabled(Component* c);
  void awakeAndEnable(Component* c);
  void disableComponent(Component* c);
  void setRootOrder(GameObject* o, bool isRoot);

 private:
  // The enabled components that have a per-frame moment, in creation order.
  // A walk in progress keeps its place when the list changes under it.
  struct MomentList {
    struct Entry {
      uint64_t order;
      HandleId id;
    };
    std::vector<Entry> entries;
    long cursor = -1;  // the entry being run; -1 when no walk is running
  };
  static constexpr int kMomentLists = 3;
  template <class F>
  void runMoment(int list, F&& f);
  void listMoments(Component* c, bool enabled);
  struct Timed {
    ObjectRef obj;
    double at;
  };

  SlotTable<std::unique_ptr<GameObject>> objects_;
  struct CompEntry {
    Component* c;
    const TypeInfo* type;  // its exact type, for typed handles
  };
  SlotTable<CompEntry> comps_;
  friend Component* detail::lookupComponent(HandleId, const TypeInfo**);
  std::vector<uint64_t> compOrder_;  // creation order of the component in each slot
  MomentList moments_[kMomentLists];
  uint64_t nextOrder_ = 0;
  std::vector<HandleId> pendingStart_;
  std::vector<ObjectRef> rootList_;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<GameObject*> destroyOrder_;  // destroyNow's list, kept for its room
  std::vector<HandleId> destroyComponents_;
  std::vector<Timed> timedDestroys_;
  size_t liveObjects_ = 0, liveComponents_ = 0;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (GameObject* r : allRoots())
    if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* r : allRoots())
    for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace tr
