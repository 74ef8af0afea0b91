// Level progress analytics: each time its object is switched on (the level's
// start, its fail panel, its complete panel) it prepares a level-status
// report carrying the level played, "Level" = the stored "Level" (which
// counts from 1). No
// analytics service is wired up; the report is written to the debug log
// and goes no further.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ads/core/LevelStatus.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AnalyticsSender : public Component {
 public:
  TR_COMPONENT(AnalyticsSender)
  LevelStatus levelStatus = LevelStatus::Start;

  void onEnable() override;
  void Sender(LevelStatus status, int32_t level);
  // The parameters of the last report (for checks).
  const std::map<std::string, int32_t>& lastParameters() const { return lastParameters_; }
  static const char* eventName(LevelStatus status);

  static void reflect(TypeBuilder<AnalyticsSender>& t) { t.field("levelStatus", &AnalyticsSender::levelStatus); }

 private:
  std::map<std::string, int32_t> lastParameters_;
};

}  // namespace tr
