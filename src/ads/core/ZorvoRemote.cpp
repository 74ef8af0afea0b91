/*
 * Feeds remote settings into the ad configuration through a key table built at compile time from
 * the ad field list. awake registers a completion listener, each completion walks the whole table,
 * and onDestroy takes the listener away again. The service and the configuration are looked up at
 * each use and may be absent.
 */
#include "ads/core/ZorvoRemote.h"

#include "ads/core/AdConfigFields.h"
#include "ads/core/AdsDataManager.h"
#include "platform/net/remote_settings.h"

namespace tr {
TR_REGISTER(ZorvoRemote)

namespace {

// The list's remote keys as the read takes them.
constexpr auto kKeys = [] {
  // This runs at compile time, so a field whose isBool disagrees with the member type it holds
  // stops the build. Exactly one of the two member pointers in a row is set.
  constexpr auto rows = adFieldsInRemoteOrder();
  std::array<RemoteKey, rows.size()> out{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const AdField& f = *rows[i];
    out[i] = f.isBool() ? RemoteKey{f.remote.key, f.name, std::get<bool AdsDataManager::*>(f.member), nullptr}
                        : RemoteKey{f.remote.key, f.name, nullptr, std::get<std::string AdsDataManager::*>(f.member)};
  }
  return out;
}();

}  // namespace

std::span<const RemoteKey> ZorvoRemote::keys() { return kKeys; }

void ZorvoRemote::awake() {
  RemoteSettingsService* service = RemoteSettingsService::current();
  if (!service) {
    logWarning("no remote settings service; the ad configuration keeps its scene values");
    return;
  }
  listener_ = service->addCompletionListener(this, [this](bool fromServer, bool changed, int response) {
    HandleRemoteSettings(fromServer, changed, response);
  });
}

void ZorvoRemote::onDestroy() {
  if (RemoteSettingsService* service = RemoteSettingsService::current(); service && listener_)
    service->removeCompletionListener(listener_);
  // Zero means no listener is registered.
  listener_ = 0;
}

void ZorvoRemote::HandleRemoteSettings(bool, bool, int32_t) {
  RemoteSettingsService* service = RemoteSettingsService::current();
  if (!service) return;
  // The record is looked up again for every key, as a reader would.
  for (const RemoteKey& k : kKeys) {
    // If the configuration is gone, the remaining keys are skipped and those already stored stay.
    AdsDataManager* config = AdsDataManager::Instance.get();
    if (!config) return;
    if (k.boolField)
      config->*k.boolField = service->getBool(k.key, config->*k.boolField);
    else
      config->*k.stringField = service->getString(k.key, config->*k.stringField);
  }
}

}  // namespace tr
