// Checks one panel of a laid-out UI at the current screen size and safe area
// (UiScreen): every control inside the screen and its safe area, no two
// interactable buttons overlapping, no button over a text not its own, every
// text fitting the part of its box the boxes drawn under it (its card) show. Controls
// inside a scroll area's content are only checked against each other (they
// may scroll out of view); rotation is ignored.
#pragma once
#include <string>
#include <vector>

namespace tr {

class GameObject;

struct LayoutFault {
  std::string panel;
  std::string control;  // path below the panel ("" = the panel itself)
  std::string problem;
};

// The faults of the active controls below `panel` (itself included).
std::vector<LayoutFault> checkPanelLayout(GameObject& panel, const std::string& panelName);

std::string describe(const LayoutFault& fault);  // "PANEL: CONTROL PROBLEM"

}  // namespace tr
