/*
 * Keeps objects and components in slot tables, gives them handles, and drives their lifecycle.
 * createObject links an object under its parent or into the root list, awakeAndEnable wakes a
 * component and enters it in the moment lists, and runStarts marks it started, which the per-frame
 * walks wait for. destroy just queues; flushDestroyed drains the queues later and passes objects
 * to destroyNow. A handle index is the slot index plus one, so 0 can mean empty. Callbacks may
 * enable or destroy things while a loop runs, so queues are swapped out before use and hold ids or
 * refs, not raw pointers.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace tr {

namespace detail {
// Resolves through whichever engine is current, so an id gives null when no engine runs or when
// that engine's world has a different table id.
GameObject* lookupObject(HandleId id) {
  Engine* e = Engine::current();
  World* w = e ? e->worldIfAny() : nullptr;
  return w ? w->object(id) : nullptr;
}
// The type is written on success alone, so a caller must test the returned pointer before reading
// it.
Component* lookupComponent(HandleId id, const TypeInfo** type) {
  Engine* e = Engine::current();
  World* w = e ? e->worldIfAny() : nullptr;
  if (!w || id.table != w->comps_.tableId() || id.index == 0) return nullptr;
  const World::CompEntry* entry = w->comps_.get(SlotKey{id.index - 1, id.gen});
  if (!entry) return nullptr;
  if (type) *type = entry->type;
  return entry->c;
}
HandleId componentId(const Component* c) { return c->handleId(); }
HandleId objectId(const GameObject* o) { return o->handleId(); }
}  // namespace detail

World::World() = default;

// The teardown runs in the destructor body, while the tables and lists used by destroyNow and the
// onDestroy callbacks are still alive.
World::~World() { destroyAll(); }

void World::destroyAll() {
  // Tear down every tree without running moments on half-destroyed state.
  std::vector<GameObject*> roots;
  // Roots are collected first because destroyNow takes entries out of objects_, which must not
  // happen under the forEach walk.
  objects_.forEach([&](SlotKey, std::unique_ptr<GameObject>& o) {
    if (!o->parent()) roots.push_back(o.get());
  });
  for (GameObject* r : roots) destroyNow(r);
}

GameObject* World::object(HandleId id) const {
  if (id.table != objects_.tableId() || id.index == 0) return nullptr;
  const std::unique_ptr<GameObject>* o = objects_.get(SlotKey{id.index - 1, id.gen});
  return o ? o->get() : nullptr;
}

Component* World::component(HandleId id) const {
  if (id.table != comps_.tableId() || id.index == 0) return nullptr;
  const CompEntry* e = comps_.get(SlotKey{id.index - 1, id.gen});
  return e ? e->c : nullptr;
}

// A live parent's scene overrides the scene argument; an empty or dead parent makes the object a
// root. The active state is refreshed last, once the parent link and scene it may depend on are
// set.
GameObject* World::createObject(std::string name, SceneId scene, ObjectRef parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  SlotKey k;
  if (!objects_.insert(std::move(owned), &k)) {
    Log::error("World", "no free object slot left");
    std::abort();
  }
  o->id_ = HandleId{k.index + 1, k.gen, objects_.tableId()};
  o->scene_ = scene;
  ++liveObjects_;
  if (GameObject* p = parent.get()) {
    o->parent_ = parent;
    o->scene_ = p->scene_;
    p->children_.push_back(o->ref());
  } else {
    rootList_.push_back(o->ref());
  }
  o->refreshActive(o->parentActive());
  return o;
}

// An object that becomes a root again goes to the end of the list; its earlier place is not kept.
void World::setRootOrder(GameObject* o, bool isRoot) {
  if (isRoot)
    rootList_.push_back(o->ref());
  else
    rootList_.erase(std::remove(rootList_.begin(), rootList_.end(), o->ref()), rootList_.end());
}

std::vector<GameObject*> World::roots(SceneId scene) const {
  std::vector<GameObject*> out;
  for (auto& r : rootList_)
    if (GameObject* o = r.get(); o && o->scene_ == scene) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::allRoots() const {
  std::vector<GameObject*> out;
  // The tag, name and type searches all start from this list, so leaving out scene 0 and dormant
  // roots hides their whole trees from them.
  for (auto& r : rootList_)
    if (GameObject* o = r.get(); o && o->scene_ != 0 && !o->dormant_) out.push_back(o);
  return out;
}

// The root keeps its position in rootList_, so it appears among the new scene's roots by that old
// position, not necessarily last.
void World::moveToScene(GameObject* root, SceneId scene) {
  root->visit([&](GameObject& o) { o.scene_ = scene; });
  // a move can wake a template tree or park one
  root->refreshActive(root->parentActive());
}

GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  for (GameObject* r : allRoots())
    r->visit(
        [&](GameObject& o) {
          // The walk goes on after a match, so the test of found is what keeps the first hit
          // instead of the last.
          if (!found && o.compareTag(tag)) found = &o;
        },
        false);
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* r : allRoots())
    r->visit(
        [&](GameObject& o) {
          if (o.compareTag(tag)) out.push_back(&o);
        },
        false);
  return out;
}

GameObject* World::find(std::string_view name) const {
  GameObject* found = nullptr;
  for (GameObject* r : allRoots())
    r->visit(
        [&](GameObject& o) {
          if (!found && o.name() == name) found = &o;
        },
        false);
  return found;
}

Component* World::findComponentOfTypeName(std::string_view typeName) const {
  Component* found = nullptr;
  for (GameObject* root : allRoots()) {
    root->visit([&](GameObject& o) {
      for (auto& comp : o.components())
        if (!found && !comp->destroyed() && comp->type().name == typeName) found = comp.get();
    });
    if (found) break;
  }
  return found;
}

void World::registerComponent(Component* c) {
  SlotKey k;
  if (!comps_.insert(CompEntry{c, c->type_}, &k)) {
    Log::error("World", "no free component slot left");
    std::abort();
  }
  c->id_ = HandleId{k.index + 1, k.gen, comps_.tableId()};
  if (compOrder_.size() <= k.index) compOrder_.resize(k.index + 1);
  // A reused slot gets a fresh, higher number, so order follows creation and not slot index.
  // Counting starts at 1, which leaves 0 for creationOrder to return for an unregistered
  // component.
  compOrder_[k.index] = ++nextOrder_;
  ++liveComponents_;
}

uint64_t World::creationOrder(const Component& c) const {
  return c.handleId().empty() ? 0 : compOrder_[c.handleId().index - 1];
}

// Clearing the id makes a second call do nothing. Disable the component before this, because
// listMoments finds its entries through the id.
void World::unregisterComponent(Component* c) {
  if (c->id_.empty()) return;
  comps_.erase(SlotKey{c->id_.index - 1, c->id_.gen});
  c->id_ = {};
  --liveComponents_;
}

void World::awakeAndEnable(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so that an awake() that leads back here does not run twice.
    c->awoken_ = true;
    c->awake();
  }
  // Tested after awake(), which may itself have disabled the component. enabledCalled_ pairs each
  // onEnable with one later onDisable.
  if (c->enabled_ && !c->enabledCalled_ && c->isActiveAndEnabled()) {
    c->enabledCalled_ = true;
    listMoments(c, true);
    c->onEnable();
    // Disabling and enabling again before the first start queues the id twice; runStarts skips the
    // second through started_.
    if (!c->started_) pendingStart_.push_back(c->id_);
  }
}

void World::disableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  listMoments(c, false);
  c->onDisable();
}

// Keeps the component in (or out of) the list of each moment its type has,
// at its place in creation order. Components present in a list are exactly
// those whose onEnable ran without a matching onDisable.
void World::listMoments(Component* c, bool enabled) {
  if (c->id_.empty()) return;
  // A component without type information goes into all three lists, since its moments are unknown.
  const uint8_t has = c->type_ ? c->type_->moments : 0xff;
  const uint64_t order = compOrder_[c->id_.index - 1];
  for (int m = 0; m < kMomentLists; ++m) {
    if (!(has & (1u << m))) continue;
    MomentList& list = moments_[m];
    auto& v = list.entries;
    auto at = std::lower_bound(v.begin(), v.end(), order,
                               [](const MomentList::Entry& e, uint64_t o) { return e.order < o; });
    const long pos = long(at - v.begin());
    const bool present = at != v.end() && at->order == order;
    if (enabled && !present) {
      v.insert(at, MomentList::Entry{order, c->id_});
      // An insert at or before the cursor shifts the running entry up by one. With the cursor at 3
      // and an insert at 1, the running entry is now at 4.
      if (list.cursor >= 0 && pos <= list.cursor) ++list.cursor;
    } else if (!enabled && present) {
      v.erase(at);
      // Stepping back makes the loop's increment land on the entry that followed. With the cursor
      // at 3 and entry 3 erased, the cursor goes to 2, then to 3, where the old entry 4 now sits.
      if (list.cursor >= 0 && pos <= list.cursor) --list.cursor;
    }
  }
}

// Runs f on every started component of the moment's list, in creation
// order. A component enabled during the walk runs in it when its place is
// still ahead (and it has started); one disabled before its turn does not.
// Components added during the walk have not started, so they wait for the
// next frame. Pointers stay valid for the whole frame because freeing only
// happens in flushDestroyed.
template <class F>
void World::runMoment(int m, F&& f) {
  MomentList& list = moments_[m];
  // The cursor lives in the list, not in a local, so that listMoments can correct it while f runs;
  // the size is read again on each pass for the same reason.
  for (list.cursor = 0; list.cursor < long(list.entries.size()); ++list.cursor) {
    Component* c = component(list.entries[size_t(list.cursor)].id);
    if (c && c->started_ && c->isActiveAndEnabled()) f(c);
  }
  list.cursor = -1;
}

void World::runStarts() {
  std::vector<HandleId> pending;
  // Components enabled by a start() below land in the emptied member list and wait for the next
  // runStarts.
  pending.swap(pendingStart_);
  for (HandleId id : pending) {
    Component* c = component(id);
    // An inactive component is dropped here, not kept waiting; awakeAndEnable queues it again on
    // its next enable, as started_ is still false.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
}

// List m holds the components with moment bit (1 << m).
void World::runFixedUpdate() {
  static_assert(kMomentFixedUpdate == 1 && kMomentUpdate == 2 && kMomentLateUpdate == 4);
  runMoment(0, [](Component* c) { c->fixedUpdate(); });
}
void World::runUpdate() {
  runMoment(1, [](Component* c) { c->update(); });
}
void World::runLateUpdate() {
  runMoment(2, [](Component* c) { c->lateUpdate(); });
}
void World::runPostRender(GameObject& cam) {
  for (size_t i = 0; i < cam.components_.size(); ++i) {
    Component* c = cam.components_[i].get();
    if (c->started_ && c->isActiveAndEnabled()) c->onPostRender();
  }
}

// A delay of zero or less goes straight to the queue. Otherwise the due time is absolute game
// time, counted from 0 when there is no current Time.
void World::destroy(ObjectRef o, float delaySeconds) {
  if (!o) return;
  if (delaySeconds > 0)
    timedDestroys_.push_back({o, (Time::current() ? Time::current()->time() : 0.0) + delaySeconds});
  else
    destroyQueue_.push_back(o);
}

void World::destroy(Component* c) {
  // Queued by id, so an entry whose component is freed before the flush resolves to null and is
  // skipped.
  if (c && !c->destroyed_) destroyComponents_.push_back(c->id_);
}

void World::flushDestroyed(double gameTime) {
  for (size_t i = 0; i < timedDestroys_.size();) {
    // The small slack absorbs rounding: an object due at 2.0 already goes at 1.999995, not a frame
    // later.
    if (timedDestroys_[i].at <= gameTime + 1e-5) {
      destroyQueue_.push_back(timedDestroys_[i].obj);
      timedDestroys_.erase(timedDestroys_.begin() + long(i));
    } else {
      ++i;
    }
  }
  // Destroying may queue more (a moment destroying something else).
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    std::vector<HandleId> comps;
    comps.swap(destroyComponents_);
    for (HandleId id : comps) {
      Component* c = component(id);  // may have gone with its object already
      if (!c || c->destroyed_) continue;
      // Disabling comes first so that onDisable precedes onDestroy and the moment lists are
      // cleared while the id still works.
      disableComponent(c);
      c->destroyed_ = true;
      c->onDestroy();
      unregisterComponent(c);
      GameObject& o = *c->object_;
      // Searched for after the callbacks, which may have changed the vector. The erase frees the
      // component, so c must not be used after it.
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != o.components_.end()) o.components_.erase(it);
    }
    std::vector<ObjectRef> objs;
    objs.swap(destroyQueue_);
    for (ObjectRef r : objs)
      if (GameObject* o = r.get()) destroyNow(o);
  }
}

void World::destroyNow(GameObject* root) {
  // The destroying_ flag stops a callback that destroys the same tree again from entering a second
  // time.
  if (!root || root->destroying_) return;
  // 1. disable the whole tree, 2. destroy moments parent first, 3. free.
  root->destroying_ = true;
  root->refreshActive(root->parentActive());
  std::vector<GameObject*> order;
  order.swap(destroyOrder_);  // its room from the last unload (a nested call gets none)
  order.clear();
  root->visit([&](GameObject& o) {
    o.destroying_ = true;
    order.push_back(&o);
  });
  for (GameObject* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      disableComponent(c);
      c->destroyed_ = true;
      // A component that never had awake() gets no onDestroy() here, though it is still marked and
      // freed.
      if (c->awoken_) c->onDestroy();
    }
  if (GameObject* p = root->parent_.get()) {
    auto& v = p->children_;
    // Just the root is unlinked; its descendants are freed with it, so their own parent links need
    // no repair.
    v.erase(std::remove(v.begin(), v.end(), root->ref()), v.end());
  } else {
    rootList_.erase(std::remove(rootList_.begin(), rootList_.end(), root->ref()), rootList_.end());
  }
  // Free deepest first so handles to children die with the parent.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_) unregisterComponent(c.get());
    HandleId id = o->ref().id();
    // The owner is moved out of the table first and released by reset(), so the object's
    // destructor runs after its entry is taken and the count lowered.
    std::optional<std::unique_ptr<GameObject>> dead = objects_.take(SlotKey{id.index - 1, id.gen});
    --liveObjects_;
    dead.reset();
  }
  order.clear();
  // A nested call may have left its own buffer here, so the larger of the two is kept for next
  // time.
  if (order.capacity() > destroyOrder_.capacity()) destroyOrder_.swap(order);
}

}  // namespace tr
