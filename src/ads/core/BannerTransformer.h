// The banner list run of BannerFunctions, done as its panel is shown
// (OnPanelShown) or hidden (OnPanelHidden): hides the three fixed-size
// banners, then shows and places the listed ones. Nothing happens before
// the primary network finished its initialisation; failures are swallowed.
#pragma once
#include <vector>

#include "ads/core/AdPosition.h"
#include "ads/core/ShowStatus.h"
#include "ads/core/TargetBanner.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class BannerTransformer : public Component {
 public:
  TR_COMPONENT(BannerTransformer)
  struct BannerData {
    TR_RECORD(BannerData)
    TargetBanner targetBanner = TargetBanner::smallBanner;
    AdPosition adPosition = AdPosition::Top;
    static void reflect(TypeBuilder<BannerData>& t) {
      t.field("targetBanner", &BannerData::targetBanner).field("adPosition", &BannerData::adPosition);
    }
  };

  ShowStatus showStatus = ShowStatus::OnPanelShown;
  std::vector<BannerData> bannerData;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<BannerTransformer>& t) {
    t.field("showStatus", &BannerTransformer::showStatus).field("bannerData", &BannerTransformer::bannerData);
  }

 private:
  void run();
};

}  // namespace tr
