// What AdaptiveBannerController does to the adaptive banner.
#pragma once
#include <cstdint>

namespace tr {

enum class ShowHide : int32_t {
  Show = 0,
  Hide = 1,
};

}  // namespace tr
