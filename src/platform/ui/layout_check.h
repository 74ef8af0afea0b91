// Checks one panel of a laid-out UI at the current screen size and safe area
// (UiScreen): every control inside the screen and its safe area, no two
// interactable buttons overlapping, no button over a text not its own, every
// text fitting the part of its box the boxes drawn under it (its card) show. Controls
// inside a scroll area's content are only checked against each other (they
// may scroll out of view); rotation is ignored. What stands over the panel
// and is not part of it (a banner) is passed as covers: a text or button
// under one is a fault, as the player cannot read or tap it.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace tr {

class GameObject;

struct LayoutFault {
  std::string panel;
  std::string control;  // path below the panel ("" = the panel itself)
  std::string problem;
};

// An area something else draws over the panel, in canvas units.
struct LayoutCover {
  std::string what;  // "the 320x50 banner at the top"
  UiRect rect;
};

// The faults of the active controls below `panel` (itself included).
std::vector<LayoutFault> checkPanelLayout(GameObject& panel, const std::string& panelName,
                                          const std::vector<LayoutCover>& covers = {});

std::string describe(const LayoutFault& fault);  // "PANEL: CONTROL PROBLEM"

}  // namespace tr
