#include "ads/core/AdsDataManager.h"
#include "state/game_session.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "ads/core/AdConfigFields.h"


namespace tr {
TR_REGISTER(AdsDataManager)

void AdsDataManager::awake() { Instance.registerFirst(*this); }

void AdsDataManager::onDestroy() {
  if (Instance.get() != this) return;
  Instance.reset();
  // The flag belongs to the run this record served.
  GameSession::current().isAdsInit = false;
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
