// Copies the remote settings over the ad configuration. Each time the
// remote settings service reports completion (from its cached copy or from
// the server, changed or not), every remote key of the ad field list
// (AdConfigFields.h) is read, in the list's remote order, with the field's
// type and the field's current value as default, and stored in the field of
// AdsDataManager::Instance. An absent key leaves its
// field as it is; strings and bools are stored as delivered: nothing is
// parsed, requested or restarted here. Two checks guard the player: an
// integer outside its field's range (negative, or past 32 bits) and an
// interstitial's address that the system would refuse to open (not http,
// https or market) are refused with a warning naming the key, and the
// field keeps its value. A value of another JSON type is refused by the
// service's typed getter, with its own warning.
//
// It remembers which fields a remote value fed, so --print-ad-config labels
// a value kept from an earlier copy (a key a later copy dropped) "remote".
//
// Lives on the persistent ad kit object; it stops listening when destroyed.
#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AdsDataManager;

// One row of the mapping: a remote key and the bool, string or integer
// field it feeds (one of the three members is set).
struct RemoteKey {
  const char* key;
  const char* field;
  bool AdsDataManager::*boolField;
  std::string AdsDataManager::*stringField;
  int32_t AdsDataManager::*intField = nullptr;
};

class ZorvoRemote : public Component {
 public:
  TR_COMPONENT(ZorvoRemote)

  void awake() override;
  void onDestroy() override;
  void HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse);

  // The mapping, in reading order (built from the ad field list).
  static std::span<const RemoteKey> keys();
  // Whether a remote value has been stored in this field during the run.
  bool fedByRemote(std::string_view field) const { return fed_.count(std::string(field)) != 0; }

  static void reflect(TypeBuilder<ZorvoRemote>&) {}

 private:
  int listener_ = 0;
  std::set<std::string> fed_;
};

}  // namespace tr
