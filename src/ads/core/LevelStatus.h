// The level moments that AnalyticsSender reports.
#pragma once
#include <cstdint>

namespace tr {

enum class LevelStatus : int32_t {
  Start = 0,
  Fail = 1,
  Complete = 2,
};

}  // namespace tr
