// The generated prefab documents of the level scene's content:
//  - "Mode1Level/<n>" (1..500): a level object of modes 0 and 1, with
//    "Spawn_Point", "Spawn_Point1", coin groups named "dollar_<k>", kerbs,
//    barriers and obstacles, a "Finish" trigger and its LevelRoute;
//  - "Mode2Layout/<n>" (1..12): a checkpoint circuit whose last checkpoint
//    reveals the hidden finish;
//  - "Mode3Layout/<n>" (1..20): a race against rival cars to a
//    "Finish_Point".
#pragma once
#include "level/generator/doc_json.h"
#include "state/modes.h"

namespace tr {

inline constexpr int kMode1LevelCount = modes::kTable[modes::firstOf(ModeKind::Classic)].levelCount;  // shared with the long road
inline constexpr int kMode2LayoutCount = modes::kTable[modes::firstOf(ModeKind::Checkpoints)].levelCount;
inline constexpr int kMode3LayoutCount = modes::kTable[modes::firstOf(ModeKind::Race)].levelCount;
static_assert(modes::kTable[0].levelCount == modes::kTable[1].levelCount, "modes 0 and 1 share their levels");

doc::Json mode1LevelDocument(int level);
doc::Json circuitLayoutDocument(int level);
doc::Json raceLayoutDocument(int level);

}  // namespace tr
