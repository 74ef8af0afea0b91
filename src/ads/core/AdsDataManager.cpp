#include "ads/core/AdsDataManager.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "ads/core/AdConfigFields.h"
#include "platform/core/instance_reset.h"

#include "ads/core/SingleInstance.h"

namespace tr {
TR_REGISTER(AdsDataManager)

TR_RESET_ON_ENGINE_START(AdsDataManager) {
  AdsDataManager::Instance.reset();
  AdsDataManager::isAdsInit = false;
}

void AdsDataManager::awake() { registerSingleInstance(*this, Instance); }

void AdsDataManager::onDestroy() {
  if (Instance.get() != this) return;
  Instance.reset();
  // The flag belongs to the run this record served.
  isAdsInit = false;
}

void AdsDataManager::reflect(TypeBuilder<AdsDataManager>& t) {
  // Every scene-set field, in declared order; the ad object handles are no
  // scene values.
  for (const AdField& f : kAdFields)
    std::visit(
        [&](auto member) {
          using M = std::remove_cvref_t<decltype(std::declval<AdsDataManager&>().*member)>;
          if constexpr (!std::is_same_v<M, BannerHandle> && !std::is_same_v<M, InterstitialHandle> &&
                        !std::is_same_v<M, RewardedHandle>)
            t.field(f.name, member);
        },
        f.member);
}

}  // namespace tr
