// The game's modes and scene names, in one place beside the preference keys.
//
// Modes (the stored "Mode") are rows of `modes::kTable`; each row names its
// kind. The classic and long-road kinds share the 500 generated road levels
// (the long road drives each the long way); the checkpoint kind is the 12
// checkpoint circuits, the race kind the 20 races. Completing level
// `unlockThreshold` (or a later one) of a mode opens one more mode; after
// `lastLevel`, "next level" goes back to the garage's mode panel. The level
// scene (assets/scenes/Level.json) lists exactly `levelCount` level objects
// per mode; a test holds it to this table. Scripts (check-levels.sh,
// make_menu_scenes.py) read the table from this file: keep one row a line.
//
// Scenes are reached by these names, never by build-index arithmetic.
#pragma once

namespace tr {

// What a mode asks of the player, and where its levels come from.
enum class ModeKind {
  Classic,      // the generated road levels, start to finish
  LongRoad,     // the same road levels, the long way round
  Checkpoints,  // a circuit layout: every checkpoint, then the finish
  Race,         // a circuit layout with rivals: reach the finish first
};

struct ModeInfo {
  ModeKind kind;
  int levelCount;       // level buttons and level objects of the mode
  int unlockThreshold;  // the level whose completion opens the next mode
  int lastLevel;        // the last level "next level" goes to
  const char* objective;  // the level's objective line
};

namespace modes {

inline constexpr ModeInfo kTable[] = {
    {ModeKind::Classic, 500, 10, 500, "REACH THE FINISH"},
    {ModeKind::LongRoad, 500, 15, 500, "LONG ROAD TO THE FINISH"},
    {ModeKind::Checkpoints, 12, 12, 12, "TAKE EVERY CHECKPOINT"},
    {ModeKind::Race, 20, 20, 20, "BEAT THE RIVALS"},
};
inline constexpr int kCount = int(sizeof kTable / sizeof kTable[0]);

// The mode's row, or null for a value outside 0..kCount-1.
constexpr const ModeInfo* find(int mode) { return mode >= 0 && mode < kCount ? &kTable[mode] : nullptr; }

// Whether the mode is of this kind (false for a value outside the table).
constexpr bool is(int mode, ModeKind kind) {
  const ModeInfo* m = find(mode);
  return m && m->kind == kind;
}

// The road kinds drive a copy of a generated road level; the others build
// the circuit layout their scene lists.
constexpr bool drivesRoadLevel(ModeKind k) { return k == ModeKind::Classic || k == ModeKind::LongRoad; }
constexpr bool drivesRoadLevel(int mode) {
  const ModeInfo* m = find(mode);
  return m && drivesRoadLevel(m->kind);
}

// The first mode of a kind, or -1.
constexpr int firstOf(ModeKind kind) {
  for (int i = 0; i < kCount; ++i)
    if (kTable[i].kind == kind) return i;
  return -1;
}

}  // namespace modes

namespace scenes {

inline constexpr const char* Startup = "Startup";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Garage = "garage";
inline constexpr const char* Level = "Level";

}  // namespace scenes

}  // namespace tr
