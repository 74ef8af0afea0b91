// Ad position: where a primary network banner is anchored, numbered 0 to 6
// as the network numbers them (top, bottom, top-left, top-right,
// bottom-left, bottom-right, centre). Scene files store the number.
#pragma once
#include "platform/ads/ad_types.h"

namespace tr {

using AdPosition = BannerAnchor;

}  // namespace tr
