// The stars of one level button of the grid, on the text of its own object
// (a child of the button that comes after the button's label, which stays
// the button's first text): the most stars a finish of that level earned
// in the stored mode ("Stars" + mode + "_" + level), read each time the
// grid shows the button; empty for a level without stars. The level is the
// button's place in the menu's level list.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelStars : public Component {
 public:
  TR_COMPONENT(LevelStars)
  // Shows the stars of `level` of `mode`.
  void showFor(int mode, int level);
  void onEnable() override;
  static void reflect(TypeBuilder<LevelStars>&) {}
};

}  // namespace tr
