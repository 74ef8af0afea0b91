// The game's modes and scene names, in one place beside the preference keys.
//
// Modes (the stored "Mode"): 0 and 1 share the 500 generated road levels,
// 2 is the 12 checkpoint circuits, 3 the 20 races. Completing level
// `unlockThreshold` (or a later one) of a mode opens one more mode; after
// `lastLevel`, "next level" goes back to the garage's mode panel. The level
// scene (assets/scenes/Level.json) lists exactly `levelCount` level objects
// per mode; a test holds it to this table.
//
// Scenes are reached by these names, never by build-index arithmetic.
#pragma once

namespace tr {

struct ModeInfo {
  int levelCount;       // level buttons and level objects of the mode
  int unlockThreshold;  // the level whose completion opens the next mode
  int lastLevel;        // the last level "next level" goes to
};

namespace modes {

inline constexpr int kCount = 4;
inline constexpr ModeInfo kTable[kCount] = {
    {500, 10, 500},  // 0: road levels
    {500, 15, 500},  // 1: the same road levels, the long way
    {12, 12, 12},    // 2: checkpoint circuits
    {20, 20, 20},    // 3: races
};

// The mode's row, or null for a value outside 0..kCount-1.
constexpr const ModeInfo* find(int mode) { return mode >= 0 && mode < kCount ? &kTable[mode] : nullptr; }

}  // namespace modes

namespace scenes {

inline constexpr const char* Startup = "Startup";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Garage = "garage";
inline constexpr const char* Level = "Level";

}  // namespace scenes

}  // namespace tr
