/*
 * Turns the stored Privacy number into the consent value that both ad networks receive: a keyword
 * on load requests, metadata for the secondary network.
 */
#include "ads/core/Consent.h"

#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {

ConsentAnswer storedAnswer() {
  switch (Prefs::getInt(keys::Privacy)) {
    case 1: return ConsentAnswer::Given;
    case 2: return ConsentAnswer::Declined;
    default: return ConsentAnswer::Unanswered;
  }
}

bool consentAnswered() { return storedAnswer() != ConsentAnswer::Unanswered; }

// Declined (2) and unanswered (0) both give "false", so a caller that must tell them apart needs
// storedAnswer instead.
std::string storedConsent() { return Prefs::getInt(keys::Privacy) == 1 ? "true" : "false"; }

AdLoadRequest consentRequest() { return AdLoadRequest::Builder().addKeyword("consent:" + storedConsent()).build(); }

void sendConsentMetadata(SecondaryAdNetwork& network, const std::string& value) {
  AdMetadata gdpr("gdpr");
  gdpr.set("consent", value);
  network.setMetadata(gdpr);
}

void passConsent(SecondaryAdNetwork& network) { sendConsentMetadata(network, storedConsent()); }

}  // namespace tr
