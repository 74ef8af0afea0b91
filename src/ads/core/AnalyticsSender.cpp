/*
 * Builds a one-entry parameter map from a level status and number, keeps it as the last report and
 * writes it to the debug log.
 */
#include "ads/core/AnalyticsSender.h"

#include <exception>

#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(AnalyticsSender)

const char* AnalyticsSender::eventName(LevelStatus status) {
  switch (status) {
    case LevelStatus::Start: return "level_start";
    case LevelStatus::Fail: return "level_fail";
    case LevelStatus::Complete: return "level_complete";
  }
  // Reached only by a value outside the three enumerators, such as 3.
  return "level_unknown";
}

// "Level" already counts from 1: the report carries the level being played.
void AnalyticsSender::onEnable() { Sender(levelStatus, Prefs::getInt(keys::Level)); }

void AnalyticsSender::Sender(LevelStatus status, int32_t level) {
  try {
    std::map<std::string, int32_t> parameters;
    parameters["Level"] = level;
    // Stored before the log line is built, so lastParameters() holds this report even if building
    // the text throws.
    lastParameters_ = std::move(parameters);
    logDebug(std::string(eventName(status)) + " Level=" + std::to_string(level));
  } catch (const std::exception& e) {
    logDebug(std::string("the level report could not be prepared: ") + e.what());
  }
}

}  // namespace tr
