/*
 * Looks up the engine's own session, and runs the registered close callback only while the handle
 * to its owner still resolves.
 */
#include "state/game_session.h"

#include "platform/core/engine_local.h"

namespace tr {

GameSession& GameSession::current() { return engineLocal<GameSession>(); }

void GameSession::setPaintPanel(Component& owner, std::function<void()> close) {
  paintPanelOwner_ = Ref<Component>(&owner);
  paintPanelClose_ = std::move(close);
}

void GameSession::closePaintPanel() {
  if (paintPanelOwner_.get() && paintPanelClose_) paintPanelClose_();
}

}  // namespace tr
