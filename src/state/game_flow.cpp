#include "state/game_flow.h"

#include "platform/core/instance_reset.h"

namespace tr {

TR_RESET_ON_ENGINE_START(GameFlow) {
  GameFlow::isModePanel = false;
  GameFlow::paintPanelOwner.reset();
  GameFlow::paintPanelClose = nullptr;
  GameFlow::levelPaint.clear();
}

void GameFlow::setPaintPanel(Component& owner, std::function<void()> close) {
  paintPanelOwner = Ref<Component>(&owner);
  paintPanelClose = std::move(close);
}

void GameFlow::closePaintPanel() {
  if (paintPanelOwner.get() && paintPanelClose) paintPanelClose();
}

}  // namespace tr
