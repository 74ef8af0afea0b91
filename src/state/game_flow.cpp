/*
 * Clears the class-wide fields at engine start, and closes the paint panel by calling its owner's
 * operation by name.
 */
#include "state/game_flow.h"

#include "platform/core/instance_reset.h"
#include "platform/core/op_arg.h"

namespace tr {

TR_RESET_ON_ENGINE_START(GameFlow) {
  GameFlow::isModePanel = false;
  GameFlow::paintPanelOwner.reset();
  GameFlow::levelPaint.clear();
}

void GameFlow::closePaintPanel() {
  if (Component* owner = paintPanelOwner.get()) owner->callOperation("_DisablrColorPanel", OpArg{});
}

}  // namespace tr
