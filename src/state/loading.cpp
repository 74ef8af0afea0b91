#include "state/loading.h"

#include "platform/core/engine.h"
#include "state/modes.h"

namespace tr {
TR_REGISTER(loading)

void loading::start() {
  // The wait counts game time; a scale left at 0 by an earlier scene would
  // hold the screen for ever.
  Time::current()->setTimeScale(1);
  startRoutine("Loadding");
}

Routine loading::Loadding() {
  logDebug("cod");
  co_await waitSeconds(kSeconds);
  Engine::current()->scenes().loadScene(scenes::MainMenu);
}

}  // namespace tr
