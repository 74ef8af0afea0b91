/*
 * Runs the component's banner list from either the enable or the disable callback, as showStatus
 * selects, by converting it to entries for runBannerList.
 */
#include "ads/core/BannerTransformer.h"

#include "ads/core/BannerRuns.h"

namespace tr {
TR_REGISTER(BannerTransformer)

void BannerTransformer::onEnable() {
  if (showStatus == ShowStatus::OnPanelShown) run();
}

void BannerTransformer::onDisable() {
  if (showStatus == ShowStatus::OnPanelHidden) run();
}

void BannerTransformer::run() {
  std::vector<BannerEntry> entries;
  entries.reserve(bannerData.size());
  for (const BannerData& d : bannerData) entries.push_back({int32_t(d.targetBanner), d.adPosition});
  runBannerList(entries);
}

}  // namespace tr
