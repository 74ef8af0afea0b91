// What the ad kit's components look up at each use: the live ad
// configuration and the ad platform. A missing one throws AdKitMissing,
// which the guarded step around the call (GuardedStep.h) logs with the
// component as context.
#pragma once
#include "ads/core/AdsDataManager.h"
#include "ads/core/GuardedStep.h"
#include "platform/ads/ad_platform.h"

namespace tr::adkit {

inline AdsDataManager& config() {
  AdsDataManager* d = AdsDataManager::Instance.get();
  if (!d) throw AdKitMissing("no ad configuration (AdsDataManager) is registered");
  return *d;
}

inline AdPlatform& platform() {
  AdPlatform* p = AdPlatform::current();
  if (!p) throw AdKitMissing("no ad platform is installed");
  return *p;
}

}  // namespace tr::adkit
