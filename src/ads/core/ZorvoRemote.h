// Copies the remote settings over the ad configuration. Each time the
// remote settings service reports completion (from its cached copy or from
// the server, changed or not), every remote key of the ad field list
// (AdConfigFields.h) is read, in the list's remote order, with the field's
// type and the field's current value as default, and stored in the field of
// AdsDataManager::Instance. An absent key leaves its
// field as it is; values are stored as delivered: nothing is parsed,
// checked, requested or restarted here.
//
// Lives on the persistent ad kit object; it stops listening when destroyed.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AdsDataManager;

// One row of the mapping: a remote key and the bool or string field it feeds.
struct RemoteKey {
  const char* key;
  const char* field;
  bool AdsDataManager::*boolField;
  std::string AdsDataManager::*stringField;
};

class ZorvoRemote : public Component {
 public:
  TR_COMPONENT(ZorvoRemote)

  void awake() override;
  void onDestroy() override;
  void HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged, int32_t serverResponse);

  // The mapping, in reading order (built from the ad field list).
  static std::span<const RemoteKey> keys();

  static void reflect(TypeBuilder<ZorvoRemote>&) {}

 private:
  int listener_ = 0;
};

}  // namespace tr
