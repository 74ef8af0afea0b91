// What a watched rewarded video pays, by the reward kind the game asked for:
// the coins its button announces ("VIDEO: CAR +500 COINS", "FREE +500",
// "SKIP +500"). The ad kit only reports the reward earned; the game's
// listeners pay these: the garage for "Car" (with the car), the level for
// "cash" and "skip". "double" pays the level reward once more instead, and
// the video offer's steps pay what each step's button states.
#pragma once
#include <cstdint>
#include <string_view>

namespace tr::rewards {

inline constexpr int32_t kVideoCoins = 500;

// The coins a watched video of `kind` pays on top of its own effect.
constexpr int32_t videoCoins(std::string_view kind) {
  return kind == "Car" || kind == "cash" || kind == "skip" ? kVideoCoins : 0;
}

}  // namespace tr::rewards
