// The one registered instance of a component class in the running engine:
// the ad kit's persistent parts (the ad configuration, the bootstrap, ...)
// and the scene controllers (GameManager, MenuHandler, ...) each name theirs
// with a class-wide
//
//   static inline SingleInstance<AdsDataManager> Instance;
//
// which holds nothing itself: the handle lives in the engine's locals
// (engine_local.h), so every Engine has its own, a new engine starts with
// none, and a handle never outlives the engine that made it. It reads empty
// (null) once the component has been destroyed. Main thread only.
#pragma once
#include "platform/core/engine.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace tr {

template <class T>
class SingleInstance {
 public:
  // The live registered component, or null.
  T* get() const {
    T* live = slot().get();
    return live && !live->destroyed() ? live : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Names `self` (a scene controller replacing the previous one).
  SingleInstance& operator=(T* self) {
    slot() = Ref<T>(self);
    return *this;
  }
  void reset() { slot().reset(); }

  // For a part that lives for the whole run, in awake: the first one
  // created registers and its root object survives scene loads; a later
  // copy (the start-up scene loaded again) switches its object off at once,
  // so nothing on it runs, and destroys it: the first keeps its state.
  // True when `self` is (now) the registered instance.
  bool registerFirst(T& self) {
    T* live = get();
    if (live == &self) return true;
    if (live) {
      self.gameObject().setActive(false);
      self.gameObject().world().destroy(self.gameObject().ref());
      return false;
    }
    *this = &self;
    GameObject* root = &self.gameObject();
    while (GameObject* p = root->parent().get()) root = p;
    if (Engine* e = Engine::current(); e && root->scene() != e->scenes().persistentScene())
      e->scenes().dontDestroyOnLoad(*root);
    return true;
  }
  // For onDestroy: the registered instance going away leaves it empty.
  void unregister(const T& self) {
    if (get() == &self) reset();
  }

 private:
  struct Held {
    Ref<T> ref;
  };
  static Ref<T>& slot() { return engineLocal<Held>().ref; }
};

}  // namespace tr
