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

// "Privacy": 0 (absent) not answered or withdrawn, 1 given, 2 declined;
// any other value is read as not answered, so the question is asked again.
enum class ConsentAnswer { Unanswered = 0, Given = 1, Declined = 2 };
ConsentAnswer storedAnswer();
// The player has answered (given or declined): ads may be requested and
// shown, personalised only when given. Until then the kit requests and
// shows none.
bool consentAnswered();

// "true" when "Privacy" reads 1, else "false".
std::string storedConsent();
// A default load request that carries the stored answer.
AdLoadRequest consentRequest();
// Sends the stored answer as "gdpr"/"consent" metadata.
void passConsent(SecondaryAdNetwork& network);
// Sends `value` ("true"/"false") as "gdpr"/"consent" metadata.
void sendConsentMetadata(SecondaryAdNetwork& network, const std::string& value);

}  // namespace tr
