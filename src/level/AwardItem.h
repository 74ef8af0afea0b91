// What a level's pickups award: coins, or fuel (which adds nothing in this
// game; the pickup only animates and sounds).
#pragma once

namespace tr {

enum class AwardItem { CoinAward = 0, FualAward = 1 };

}  // namespace tr
