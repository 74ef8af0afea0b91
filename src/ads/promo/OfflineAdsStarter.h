// Starts the cross-promotion downloads once the ad configuration holds the
// values of this run: it calls GetAds of OfflineAdDealer's Instance after the
// remote settings service's first report that ends its fetch (the cached
// copy alone is not yet this run's configuration; a failed fetch counts, as
// the configuration then stays as it is), or at once when the engine has no
// remote settings service. It sits beside the dealer in the start-up scene
// and persists with it, so this happens once per run.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class OfflineAdsStarter : public Component {
 public:
  TR_COMPONENT(OfflineAdsStarter)

  void awake() override;
  void start() override;
  bool called() const { return called_; }

  static void reflect(TypeBuilder<OfflineAdsStarter>&) {}

 private:
  Routine CallGetAds();
  bool settingsReady_ = false;
  bool called_ = false;
};

}  // namespace tr
