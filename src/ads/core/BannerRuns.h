// The work the banner components share: the banner list run (hide the
// three fixed-size banners, then show each listed one at its position) and
// the single-target run (show one fixed-size banner, hide the other two).
#pragma once
#include <cstdint>
#include <vector>

#include "ads/core/AdPosition.h"

namespace tr {

class Component;

// One entry of a banner list: which fixed-size banner (0 small, 1 medium,
// 2 large; another value does nothing) and where it goes.
struct BannerEntry {
  int32_t banner;
  AdPosition position;
};

// Does nothing before the primary network's initialisation completed;
// failures are swallowed without a log line (the hiding step as one, each
// entry as one).
void runBannerList(const std::vector<BannerEntry>& entries);

// Hides the three fixed-size banners that exist (failures swallowed).
void hideFixedBanners();

// Shows banner `target` (0..2) if its switch is on and hides the other two;
// a switch that is off changes nothing. Failures are logged with `owner`.
void showOneBanner(const Component& owner, int32_t target);

}  // namespace tr
