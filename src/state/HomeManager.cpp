/*
 * Runs the home screen by swapping two panels: start and No show the home panel, Exit puts the
 * confirmation in its place, Yes quits and Play loads the garage scene.
 */
#include "state/HomeManager.h"

#include "platform/core/engine.h"
#include "platform/core/show.h"
#include "platform/os/os.h"
#include "state/modes.h"

namespace tr {
TR_REGISTER(HomeManager)

void HomeManager::reflect(TypeBuilder<HomeManager>& t) {
  // The strings are the names the operations are registered under, separate from the C++ method
  // names.
  t.field("HomePanel", &HomeManager::HomePanel)
      .field("ExitPanel", &HomeManager::ExitPanel)
      .op("Exit", &HomeManager::Exit)
      .op("Yes", &HomeManager::Yes)
      .op("No", &HomeManager::No)
      .op("Play", &HomeManager::Play);
}

void HomeManager::start() {
  setShown(HomePanel, true);
  setShown(ExitPanel, false);
}

void HomeManager::Exit() {
  setShown(HomePanel, false);
  setShown(ExitPanel, true);
}

// Every setting is stored when it changes, so quitting loses nothing.
void HomeManager::Yes() { Os::quit(); }

void HomeManager::No() {
  setShown(HomePanel, true);
  setShown(ExitPanel, false);
}

void HomeManager::Play() { Engine::current()->scenes().loadScene(scenes::Garage); }

}  // namespace tr
