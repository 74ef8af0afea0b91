/*
 * Applies its banner choice through the shared helpers at each switch-on, keeping no state of its
 * own between runs.
 */
#include "ads/core/Vesk_BannerTransformer.h"

#include "ads/core/BannerRuns.h"

namespace tr {
TR_REGISTER(Vesk_BannerTransformer)

void Vesk_BannerTransformer::onEnable() {
  if (targetBanner == TargetBanner::NoBanner) {
    hideFixedBanners();
    return;
  }
  showOneBanner(*this, int32_t(targetBanner));
}

}  // namespace tr
