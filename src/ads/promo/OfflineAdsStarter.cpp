#include "ads/promo/OfflineAdsStarter.h"

#include "ads/promo/OfflineAdDealer.h"
#include "platform/net/remote_settings.h"

namespace tr {
TR_REGISTER(OfflineAdsStarter)

void OfflineAdsStarter::awake() {
  // Listening from creation: the service's first report (the cached copy)
  // may come before this component first runs.
  RemoteSettingsService* settings = RemoteSettingsService::current();
  if (!settings) return;
  // The listener only notes the moment; GetAds runs from the routine,
  // after every listener (the ad configuration's mapping among them) has
  // copied the report's values.
  settings->addCompletionListener(this, [this, settings](bool, bool, int) {
    if (!settings->fetching()) settingsReady_ = true;
  });
}

void OfflineAdsStarter::start() {
  RemoteSettingsService* settings = RemoteSettingsService::current();
  // No service: the scene values are this run's configuration. A service
  // that reported and fetches no more: its values are in place.
  if (!settings || (settings->reportsDelivered() > 0 && !settings->fetching())) settingsReady_ = true;
  startRoutine(CallGetAds());
}

Routine OfflineAdsStarter::CallGetAds() {
  co_await waitUntil([this] { return settingsReady_; });
  if (called_) co_return;
  called_ = true;
  if (OfflineAdDealer* dealer = OfflineAdDealer::Instance.get())
    dealer->GetAds();
  else
    logWarning("no cross-promotion cache (OfflineAdDealer): nothing is downloaded");
}

}  // namespace tr
