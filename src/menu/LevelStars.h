// The stars of one level button of the grid: on the text of its own object
// (a child of the button, after the button's label), the most stars a
// finish of that level earned in the stored mode ("Stars" + mode + "_" +
// level), read each time the grid shows the button; hidden for a level
// without stars or a locked one.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelStars : public Component {
 public:
  TR_COMPONENT(LevelStars)
  // The level of the button it stands on, 1-based; 0 before the grid knows it.
  void showFor(int mode, int level, bool open);
  static void reflect(TypeBuilder<LevelStars>&) {}
};

}  // namespace tr
