// Turns a road plan into the objects of a prefab document: road tiles with
// kerbs, chevron boards at the corners, road-ends where a road stops,
// obstacles, coin groups, pads, the finish line, checkpoints, spawn points,
// scenery and the driving route. Tiles are one grid cell each
// (12-14 m), never one large slab.
#pragma once
#include <string>
#include <vector>

#include "level/generator/doc_json.h"
#include "level/generator/level_rng.h"
#include "level/generator/road_plan.h"

namespace tr {

struct RoadTheme {
  std::string ground = "ground";
  std::string scenery = "tree_leaf";  // leaves / roof tint of this theme
};
RoadTheme themeFor(int level);

// Tiles and kerbs, and a road-end at each end of an open road.
doc::Json buildRoad(const RoadPlan& plan);
// A road-end at the `side` edge of `cell`: a striped board on posts across
// the road, solid but untagged (running into it is no hit).
doc::Json buildRoadEnd(const RoadPlan& plan, int cell, Heading side, const std::string& name);
// True when the road turns right on `cell` (false on straights and left turns).
bool turnsRight(const RoadPlan& plan, int cell);
// A chevron board (props/ChevronBoard) beyond the outer kerb of every
// corner, facing the driver who comes in and pointing the way it turns;
// a light breakaway board on the grass, no hit, that a car knocks over.
doc::Json buildChevrons(const RoadPlan& plan);
// "Mode0Only", inactive: an end kerb and a road-end closing the approach
// behind the mode-0 start (the level scene turns it on in mode 0).
doc::Json buildMode0Start(const RoadPlan& plan);
doc::Json buildObstacles(const RoadPlan& plan);
// One object per coin row, named "dollar_<n>", tagged "Coins", with one
// trigger on the group and one on each coin (the set-up keeps the group's).
std::vector<doc::Json> buildCoinGroups(const RoadPlan& plan);
doc::Json buildPads(const RoadPlan& plan);
// The finish line on plan.finishCell: a trigger with `tag` and its gate.
doc::Json buildFinish(const RoadPlan& plan, const std::string& name, const std::string& tag, bool active);
// A checkpoint on `cell` whose PointsActive reveals the object at `revealPath`.
doc::Json buildCheckpoint(const RoadPlan& plan, int cell, const std::string& name, const std::string& selfPath,
                          const std::string& revealPath, bool active);
doc::Json buildScenery(const RoadPlan& plan, LevelRng& rng, const RoadTheme& theme);
doc::Json spawnPoint(const RoadPlan& plan, const std::string& name, int cell);
// Route points (local to the document's root) from cell `from` through cell
// `to` and `beyond` cells further, through the free corridor of each cell.
std::vector<glm::vec3> routePoints(const RoadPlan& plan, int from, int to, int beyond);
doc::Json routeJson(const std::vector<glm::vec3>& points);

}  // namespace tr
