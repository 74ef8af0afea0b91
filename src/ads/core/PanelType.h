// The six interstitial placements, numbered as the scenes store them on
// PanelAdsController (AdsController and PanelAdsController both use it).
#pragma once
#include <cstdint>

namespace tr {

enum class PanelType : int32_t {
  Exit = 0,
  Fail = 1,
  Pause = 2,
  Complete = 3,
  Level_Loading = 4,
  Splash_Loading = 5,
};

}  // namespace tr
