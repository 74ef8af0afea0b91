// Marks an object under the menu's levelHandler as a level button. It has
// no fields and does nothing; the menu builds its level list from these
// markers (an object with a marker and a UI button is a level button).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelButtonIdentifier : public Component {
 public:
  TR_COMPONENT(LevelButtonIdentifier)
  static void reflect(TypeBuilder<LevelButtonIdentifier>&) {}
};

}  // namespace tr
