#include "ads/core/ZorvoRemote.h"

#include <climits>
#include <variant>

#include "ads/core/AdConfigFields.h"
#include "ads/core/AdsDataManager.h"
#include "platform/net/remote_settings.h"
#include "platform/os/os.h"

namespace tr {
TR_REGISTER(ZorvoRemote)

namespace {

// The list's remote keys as the read takes them.
constexpr auto kKeys = [] {
  constexpr auto rows = adFieldsInRemoteOrder();
  std::array<RemoteKey, rows.size()> out{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const AdField& f = *rows[i];
    if (f.isBool())
      out[i] = RemoteKey{f.remote.key, f.name, std::get<bool AdsDataManager::*>(f.member), nullptr};
    else if (f.isString())
      out[i] = RemoteKey{f.remote.key, f.name, nullptr, std::get<std::string AdsDataManager::*>(f.member)};
    else
      out[i] = RemoteKey{f.remote.key, f.name, nullptr, nullptr, std::get<int32_t AdsDataManager::*>(f.member)};
  }
  return out;
}();

// The five cross-promotion interstitials' addresses, opened unchanged (the
// banner slots' links are store package names, not addresses).
bool isInterstitialAddress(std::string_view field) {
  return field.size() > 17 && field.substr(field.size() - 17) == "InterAdTargetLink";
}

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
  listener_ = 0;
}

void ZorvoRemote::HandleRemoteSettings(bool, bool, int32_t) {
  RemoteSettingsService* service = RemoteSettingsService::current();
  if (!service) return;
  // The record is looked up again for every key, as a reader would.
  for (const RemoteKey& k : kKeys) {
    AdsDataManager* config = AdsDataManager::Instance.get();
    if (!config) return;
    const auto& values = service->values();
    auto given = values.find(std::string_view(k.key));
    if (given == values.end()) continue;  // absent: the field keeps its value (and its label)
    if (k.boolField) {
      if (!std::holds_alternative<bool>(given->second)) {
        service->getBool(k.key, false);  // the service's warning: the key, the type given and the type expected
        continue;
      }
      config->*k.boolField = service->getBool(k.key, config->*k.boolField);
    } else if (k.stringField) {
      if (!std::holds_alternative<std::string>(given->second)) {
        service->getString(k.key, {});
        continue;
      }
      std::string value = service->getString(k.key, config->*k.stringField);
      // An interstitial's address goes to the system opener: one it would
      // refuse is refused here already, where the publisher sees which key.
      if (isInterstitialAddress(k.field) && !value.empty() && !Os::openableAddress(value)) {
        logWarning(std::string("\"") + k.key + "\": '" + value +
                   "' is not an http, https or market address; the field keeps its value");
        continue;
      }
      config->*k.stringField = std::move(value);
    } else {
      if (!std::holds_alternative<int64_t>(given->second)) {
        service->getInt(k.key, 0);
        continue;
      }
      const int64_t v = service->getInt(k.key, config->*k.intField);
      if (v < 0 || v > INT32_MAX) {
        logWarning(std::string("\"") + k.key + "\": " + std::to_string(v) +
                   " is out of range (0 to 2147483647); the field keeps its value");
        continue;
      }
      config->*k.intField = int32_t(v);
    }
    fed_.insert(k.field);
  }
}

}  // namespace tr
