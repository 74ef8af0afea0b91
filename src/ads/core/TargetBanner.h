// The three fixed-size banners of the primary network, as banner lists name
// them (BannerTransformer; BannerFunctions nests the same values). The
// single-target components add a fourth value of their own, NoBanner.
#pragma once
#include <cstdint>

namespace tr {

enum class TargetBanner : int32_t {
  smallBanner = 0,
  mediumBanner = 1,
  largeBanner = 2,
};

}  // namespace tr
