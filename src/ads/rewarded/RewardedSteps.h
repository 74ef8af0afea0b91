// What the rewarded-video components look up at each use: the live ad
// configuration and ad platform. A missing one throws AdKitMissing, which
// the guarded step around the call (ads/core/GuardedStep.h) logs with the
// component as context.
#pragma once
#include "ads/core/AdsDataManager.h"
#include "ads/core/GuardedStep.h"
#include "platform/ads/ad_platform.h"

namespace tr::rewarded {

inline AdsDataManager& config() {
  AdsDataManager* ads = AdsDataManager::Instance.get();
  if (!ads) throw AdKitMissing("no ad configuration is live");
  return *ads;
}

inline AdPlatform& platform() {
  AdPlatform* p = AdPlatform::current();
  if (!p) throw AdKitMissing("no ad platform is installed");
  return *p;
}

}  // namespace tr::rewarded
