// A banner list run on demand: a scene control (a button, an animation
// event) calls ShowBannerAds, which hides the three fixed-size banners and
// then shows and places the listed ones, so the list decides which banners
// this screen shows and where. Nothing happens before the primary network
// finished its initialisation; failures are swallowed.
#pragma once
#include <vector>

#include "ads/core/AdPosition.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class BannerFunctions : public Component {
 public:
  TR_COMPONENT(BannerFunctions)
  enum class TargetBanner : int32_t { smallBanner = 0, mediumBanner = 1, largeBanner = 2 };
  struct BannerData {
    TR_RECORD(BannerData)
    TargetBanner targetBanner = TargetBanner::smallBanner;
    AdPosition adPosition = AdPosition::Top;
    static void reflect(TypeBuilder<BannerData>& t) {
      t.field("targetBanner", &BannerData::targetBanner).field("adPosition", &BannerData::adPosition);
    }
  };

  std::vector<BannerData> bannerData;

  void ShowBannerAds();

  static void reflect(TypeBuilder<BannerFunctions>& t) {
    t.field("bannerData", &BannerFunctions::bannerData).op("ShowBannerAds", &BannerFunctions::ShowBannerAds);
  }
};

}  // namespace tr
