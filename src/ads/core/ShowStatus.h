// When a panel component acts: as its object is switched on, or off.
#pragma once
#include <cstdint>

namespace tr {

enum class ShowStatus : int32_t {
  OnPanelShown = 0,
  OnPanelHidden = 1,
};

}  // namespace tr
