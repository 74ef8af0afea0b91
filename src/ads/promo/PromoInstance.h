// The class-wide Instance of the cross-promotion's persistent components
// (the creative cache and the interstitial manager): the first one created
// registers and its root object survives scene loads; a later copy (the
// start-up scene loaded again) switches its object off and destroys it, so
// the first keeps its state for the whole run.
//
// A handle names a slot of the current world, so one left over from an
// engine that is gone could name an unrelated component of a new one; only
// a live component of the right type counts as registered.
#pragma once
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tr {

template <class T>
T* livePromoInstance(const Ref<T>& instance) {
  if (instance.id().empty()) return nullptr;
  T* live = dynamic_cast<T*>(detail::lookupComponent(instance.id()));
  return live && !live->destroyed() ? live : nullptr;
}

// True when `self` is (now) the registered instance.
template <class T>
bool registerPromoInstance(T& self, Ref<T>& instance) {
  T* live = livePromoInstance(instance);
  if (live == &self) return true;
  if (live) {
    self.gameObject().setActive(false);
    self.gameObject().world().destroy(self.gameObject().ref());
    return false;
  }
  instance = &self;
  GameObject* root = &self.gameObject();
  while (GameObject* p = root->parent().get()) root = p;
  if (Engine* e = Engine::current(); e && root->scene() != e->scenes().persistentScene())
    e->scenes().dontDestroyOnLoad(*root);
  return true;
}

}  // namespace tr
