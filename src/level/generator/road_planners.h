// The planners of the generated roads, one per kind of level:
//  - planMode1Level: the shared levels of modes 0 and 1 (1..500): a winding
//    road from the mode-0 spawn to the finish, with a longer, harder
//    approach in front of it for the mode-1 spawn (the mode-0 spawn stands
//    mid-straight, where mode 0 closes the approach off); longer, twistier
//    and more crowded as the number grows;
//  - planCircuit: the checkpoint levels of mode 2 (1..12): a closed circuit
//    whose checkpoints, taken in order, reveal the finish behind the start;
//  - planRace: the race levels of mode 3 (1..20): a wide road to a
//    "Finish_Point" with rival cars in the side lanes.
// Every plan keeps obstacles off corners and leaves a free corridor wide
// enough for the car on every cell, so every level can be completed.
#pragma once
#include "level/generator/road_plan.h"

namespace tr {

RoadPlan planMode1Level(int level);
RoadPlan planCircuit(int level);
RoadPlan planRace(int level);

// Lateral road room on each side of the centre line inside the kerbs.
float roadHalfWidth(const RoadPlan& plan);

}  // namespace tr
