/*
 * Copies the component's banner list into plain entries, in order, and hands them to the shared
 * runBannerList.
 */
#include "ads/core/BannerFunctions.h"

#include "ads/core/BannerRuns.h"

namespace tr {
TR_REGISTER(BannerFunctions)

void BannerFunctions::ShowBannerAds() {
  std::vector<BannerEntry> entries;
  entries.reserve(bannerData.size());
  for (const BannerData& d : bannerData) entries.push_back({int32_t(d.targetBanner), d.adPosition});
  runBannerList(entries);
}

}  // namespace tr
