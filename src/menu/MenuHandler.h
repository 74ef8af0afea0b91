// The menu controller (the menu scene's main component).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class MenuHandler : public Component {
 public:
  TR_COMPONENT(MenuHandler)
  // When true, the next start of the menu opens the mode panel directly.
  static inline bool isModePanel = false;
  static inline Ref<MenuHandler> Instance;

  void awake() override { Instance = this; }
  static void reflect(TypeBuilder<MenuHandler>&) {}
};

}  // namespace tr
