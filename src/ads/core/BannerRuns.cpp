/*
 * Applies banner lists and single-banner switches to the three fixed-size handles held by the ad
 * configuration, skipping handles that hold no banner.
 */
#include "ads/core/BannerRuns.h"
#include "state/game_session.h"
#include "ads/core/AdKitLookup.h"

#include "ads/core/AdsDataManager.h"
#include "ads/core/GuardedStep.h"

namespace tr {
using adkit::config;

namespace {

BannerHandle* fixedBanner(AdsDataManager& c, int32_t which) {
  switch (which) {
    case 0: return &c.smallBanner;
    case 1: return &c.mediumBanner;
    case 2: return &c.largeBanner;
    default: return nullptr;
  }
}

void hide(BannerHandle& b) {
  if (PrimaryBanner* p = b.get()) p->hide();
}
void show(BannerHandle& b) {
  if (PrimaryBanner* p = b.get()) p->show();
}

}  // namespace

void hideFixedBanners() {
  silentStep([] {
    AdsDataManager& c = config();
    hide(c.smallBanner);
    hide(c.mediumBanner);
    hide(c.largeBanner);
  });
}

void runBannerList(const std::vector<BannerEntry>& entries) {
  if (!GameSession::current().isAdsInit) return;
  hideFixedBanners();
  for (const BannerEntry& e : entries) {
    // Each entry has its own guard, so one that fails does not stop those after it; a banner
    // listed twice ends at its later position.
    silentStep([&] {
      BannerHandle* b = fixedBanner(config(), e.banner);
      if (!b) return;
      if (PrimaryBanner* p = b->get()) {
        p->setPosition(e.position);
        p->show();
      }
    });
  }
}

void showOneBanner(const Component& owner, int32_t target) {
  guardedStep(owner, [&] {
    AdsDataManager& c = config();
    const bool on[] = {c.SmallBannerAdsOnOff, c.MediumBannerAdsOnOff, c.LargeBannerAdsOnOff};
    // The range test comes first because `on` has three elements: target 3 returns before on[3] is
    // read. It also keeps fixedBanner from returning null to the dereferences below.
    if (target < 0 || target > 2 || !on[target]) return;
    show(*fixedBanner(c, target));
    for (int32_t other = 0; other < 3; ++other)
      if (other != target) hide(*fixedBanner(c, other));
  });
}

}  // namespace tr
