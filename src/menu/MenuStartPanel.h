// Decides which panel the menu scene opens on: the home panel, or, when
// the level asked for it after the last level of a mode (isModePanel of
// MenuHandler), the mode panel with its modes opened by the stored
// progress. It also sets the game time scale to 1 as the menu starts, so
// the menu's timed waits run at normal speed. The consent gate takes this
// over when it is part of the scene.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class MenuStartPanel : public Component {
 public:
  TR_COMPONENT(MenuStartPanel)
  ObjectRef mainPanel;  // the home panel
  ObjectRef modePanel;

  void awake() override;
  void start() override;
  static void reflect(TypeBuilder<MenuStartPanel>& t) {
    t.field("mainPanel", &MenuStartPanel::mainPanel).field("modePanel", &MenuStartPanel::modePanel);
  }
};

}  // namespace tr
