// What one scene leaves for the next, across scene loads: class-wide fields
// the level and the menu both use, so neither includes the other. They are
// reset when an engine starts (see platform/core/instance_reset.h).
#pragma once
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <vector>

namespace tr {

class GameFlow {
 public:
  // Set by the level when the last level of a mode was completed: the
  // garage then opens on its mode panel (and clears it). Also reachable as
  // MenuHandler::isModePanel.
  static inline bool isModePanel = false;

  // The loaded level's paint-panel owner (its sky switch); empty once its
  // scene is gone. The paint swatches close the panel through it.
  static inline Ref<Component> paintPanelOwner;
  // Closes the level's paint panel, if a level with one is loaded.
  static void closePaintPanel();

  // The level's NEW COLOURS paint of this run: for each car position (the
  // level's car list), the body colours in the order the level painted them
  // (empty = not repainted). A restart, or the next level, paints the car
  // the same again, as the garage's paint lasts the run.
  static inline std::vector<std::vector<Color>> levelPaint;
};

}  // namespace tr
