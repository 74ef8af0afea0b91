#include "ads/core/Consent.h"

#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {

std::string storedConsent() { return Prefs::getInt(keys::Privacy) == 1 ? "true" : "false"; }

AdLoadRequest consentRequest() { return AdLoadRequest::Builder().addKeyword("consent:" + storedConsent()).build(); }

void sendConsentMetadata(SecondaryAdNetwork& network, const std::string& value) {
  AdMetadata gdpr("gdpr");
  gdpr.set("consent", value);
  network.setMetadata(gdpr);
}

void passConsent(SecondaryAdNetwork& network) { sendConsentMetadata(network, storedConsent()); }

}  // namespace tr
