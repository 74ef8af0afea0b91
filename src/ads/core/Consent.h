// The player's stored consent answer ("Privacy": 1 given, anything else
// not given), handed to both networks with every ad request: the primary
// network's load requests carry it as the keyword "consent:true" or
// "consent:false"; before each secondary network initialisation and show
// it receives the metadata category "gdpr", key "consent", with the same
// value. The consent gate additionally sends that metadata at the moment
// consent is given or withdrawn.
#pragma once
#include <string>

namespace tr {

class AdLoadRequest;
class SecondaryAdNetwork;

// "true" when "Privacy" reads 1, else "false".
std::string storedConsent();
// A default load request that carries the stored answer.
AdLoadRequest consentRequest();
// Sends the stored answer as "gdpr"/"consent" metadata.
void passConsent(SecondaryAdNetwork& network);
// Sends `value` ("true"/"false") as "gdpr"/"consent" metadata.
void sendConsentMetadata(SecondaryAdNetwork& network, const std::string& value);

}  // namespace tr
