// Registration of the ad kit's persistent single instances (the ad
// configuration, the bootstrap, the interstitial controller): the first one
// created becomes the class's Instance and its object survives scene loads;
// a later copy (the start-up scene loaded again) destroys its own object, so
// the first keeps its state for the whole run.
#pragma once
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tr {

// True when `self` is (now) the registered instance.
template <class T>
bool registerSingleInstance(T& self, Ref<T>& instance) {
  T* live = instance.get();
  if (live == &self) return true;
  if (live && !live->destroyed()) {
    // Switched off at once, so nothing on the copy runs before it goes at
    // the end of the frame.
    self.gameObject().setActive(false);
    self.gameObject().world().destroy(self.gameObject().ref());
    return false;
  }
  instance = &self;
  if (Engine* e = Engine::current()) e->scenes().dontDestroyOnLoad(self.gameObject());
  return true;
}

// For onDestroy: the registered instance going away (the end of the run,
// or of a test's engine) leaves Instance empty, so a later engine's objects
// never meet a handle from an earlier one.
template <class T>
void unregisterSingleInstance(T& self, Ref<T>& instance) {
  if (instance.get() == &self) instance.reset();
}

}  // namespace tr
