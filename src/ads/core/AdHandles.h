// The handles through which the ad configuration holds the primary
// network's live ad objects. A handle whose ad was destroyed reads empty.
#pragma once
#include "platform/ads/primary_network.h"

namespace tr {

using BannerHandle = AdRef<PrimaryBanner>;
using InterstitialHandle = AdRef<PrimaryInterstitial>;
using RewardedHandle = AdRef<PrimaryRewarded>;

}  // namespace tr
