// Every preference key of the game, in one place. Progress and settings
// live only in the preference store under these keys; composed keys are a
// prefix followed by a number in plain decimal (Prefs::key).
#pragma once

namespace tr::keys {

// Progress.
inline constexpr const char* Mode = "Mode";                  // int: chosen mode 0..3
inline constexpr const char* Level = "Level";                // int: level within the mode, from 1
inline constexpr const char* LevelPassed = "LevelPassed";    // + mode: highest level completed
inline constexpr const char* ModeUnlocked = "ModeUnlocked";  // int: highest open mode
inline constexpr const char* Car = "Car";                    // + car index: 1 = owned
inline constexpr const char* Color = "Color";                // int: chosen car's index
inline constexpr const char* Coins = "Coins";                // int: coin balance
inline constexpr const char* Currency = "Currency";          // int: level-reward balance
inline constexpr const char* ThisReward = "ThisReward";      // int: last level reward
inline constexpr const char* Reward = "Reward";              // string: reward kind for the video manager
inline constexpr const char* Rewarded = "Rewarded";          // string: reward kind for the video controller
inline constexpr const char* LevelSkipped = "LevelSkipped";
inline constexpr const char* DoubleReward = "DoubleReward";
inline constexpr const char* TimeAdd = "TimeAdd";
inline constexpr const char* LevelsssPrefix = "levelsss";    // + (level + 1): "unlocked"
inline constexpr const char* WatchedVideos = "WatchedVideos";
// + mode + "_" + level (BestRun::bestTimeKey): the best finish in whole
// milliseconds, and the most stars (1..3) a finish earned.
inline constexpr const char* BestTime = "BestTime";
inline constexpr const char* Stars = "Stars";

// Settings.
inline constexpr const char* Control = "Control";                  // string: "Buttons", "Tilt", "Steering"
inline constexpr const char* ControlSelected = "ControlSelected";  // int: 0 wheel, 1 buttons, 2 tilt
inline constexpr const char* SoundValue1 = "SoundValue1";          // string: "True" / "false"; absent = "True"
inline constexpr const char* City = "City";
inline constexpr const char* Mountains = "Mountains";
inline constexpr const char* Desert = "Desert";
inline constexpr const char* Meadows = "Meadows";
inline constexpr const char* Night = "Night";
// The five sky keys, in the sky panel's order: the chosen sky's key is 1,
// the other four 0.
inline constexpr const char* Skies[] = {City, Mountains, Desert, Meadows, Night};
inline constexpr const char* Enviornment = "Enviornment";  // int: 1 = free drive
inline constexpr const char* Privacy = "Privacy";          // int: 1 = consent given
inline constexpr const char* Pause = "Pause";
inline constexpr const char* Rate = "Rate";
inline constexpr const char* HideGhost = "HideGhost";  // int: 1 = no ghost car of the best run

}  // namespace tr::keys
