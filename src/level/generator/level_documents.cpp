/*
 * Assembles the three kinds of level document from a road plan: long levels, checkpoint circuits
 * and races. Each entry point clamps its level, plans the road, hangs the built pieces under one
 * root object and adds a LevelRoute holding the points to drive. The race version also times the
 * player's expected run over that route and tunes its rival cars against the result.
 */
#include "level/generator/level_documents.h"

#include <algorithm>
#include <string>

#include "level/generator/level_rng.h"
#include "level/generator/road_builder.h"
#include "level/generator/road_planners.h"
#include "level/generator/route_motion.h"

namespace tr {

using doc::Json;

namespace {

void addCoinsAndPads(Json& root, const RoadPlan& plan) {
  for (Json& g : buildCoinGroups(plan)) doc::addChild(root, std::move(g));
  doc::addChild(root, buildPads(plan));
}

// Lane points `lateral` metres beside the centre line (corners meet where
// the two lane lines cross).
std::vector<glm::vec3> lanePoints(const RoadPlan& p, float lateral, int from, int to) {
  std::vector<glm::vec3> out;
  for (int i = from; i <= to; ++i) {
    glm::vec3 c = p.centre(i, 0.f);
    glm::vec3 rIn = i > 0 ? glm::vec3(p.right(i - 1)) : p.right(i), rOut = p.right(i);
    // On a corner the two legs are at right angles, so adding both side vectors shifts the point
    // by `lateral` on each axis: with sides (1,0,0) and (0,0,1) and lateral 4.2 it moves by (4.2,
    // 0, 4.2). On a straight both vectors are equal, and adding them would double the offset.
    out.push_back(p.isStraight(i) ? c + rOut * lateral : c + (rIn + rOut) * lateral);
  }
  return out;
}

// A prefab document around its root object (moved, not copied: the
// documents are large).
Json wrap(Json root) {
  Json out = Json::object();
  out["object"] = std::move(root);
  return out;
}

// How the player's car on the autopilot is expected to drive a route.
MotionProfile playerProfile() { return {19.f, 6.f, 3.2f, 5.f}; }

}  // namespace

Json mode1LevelDocument(int level) {
  level = std::clamp(level, 1, kMode1LevelCount);
  RoadPlan plan = planMode1Level(level);
  // Seeded from the level alone and used just for the scenery, so a level's trees and buildings
  // repeat on every build.
  LevelRng rng(uint64_t(level) * 2654435761u + 3u);
  std::string rootName = "Level" + std::to_string(level);
  Json root = doc::object(rootName, {0, 0, 0});
  doc::addChild(root, spawnPoint(plan, "Spawn_Point", plan.mainStart));
  doc::addChild(root, spawnPoint(plan, "Spawn_Point1", 0));
  doc::addChild(root, buildRoad(plan));
  doc::addChild(root, buildChevrons(plan));
  doc::addChild(root, buildMode0Start(plan));
  doc::addChild(root, buildObstacles(plan));
  addCoinsAndPads(root, plan);
  doc::addChild(root, buildFinish(plan, "Finish", "Finish", true));
  doc::addChild(root, buildScenery(plan, rng, themeFor(level)));
  // Two routes to the same finish: `points` starts at the main start, `points1` at cell 0,
  // matching the two spawn points.
  doc::addComponent(root, {{"type", "LevelRoute"},
                           {"points", routeJson(routePoints(plan, plan.mainStart, plan.finishCell, 2))},
                           {"points1", routeJson(routePoints(plan, 0, plan.finishCell, 2))}});
  return wrap(std::move(root));
}

Json circuitLayoutDocument(int level) {
  level = std::clamp(level, 1, kMode2LayoutCount);
  RoadPlan plan = planCircuit(level);
  LevelRng rng(uint64_t(level) * 40503u + 7u);
  std::string rootName = "Circuit" + std::to_string(level);
  Json root = doc::object(rootName, {0, 0, 0});
  doc::addChild(root, spawnPoint(plan, "Spawn_Point", 1));
  doc::addChild(root, buildRoad(plan));
  doc::addChild(root, buildChevrons(plan));
  doc::addChild(root, buildObstacles(plan));
  addCoinsAndPads(root, plan);
  int count = int(plan.checkpoints.size());
  for (int k = 0; k < count; ++k) {
    std::string name = "Checkpoint_" + std::to_string(k + 1);
    // Checkpoints form a chain by path: of three, the first reveals Checkpoint_2, the second
    // Checkpoint_3 and the third Finish. Just the first starts active, so the paths must match the
    // names given here.
    std::string next = k + 1 < count ? rootName + "/Checkpoint_" + std::to_string(k + 2) : rootName + "/Finish";
    doc::addChild(root, buildCheckpoint(plan, plan.checkpoints[size_t(k)], name, rootName + "/" + name, next, k == 0));
  }
  // With no checkpoint to reveal it, the finish has to be active from the start.
  doc::addChild(root, buildFinish(plan, "Finish", "Finish", count == 0));
  // themeFor changes theme every ten levels, so the factor of ten gives each layout the theme
  // after the previous one's.
  doc::addChild(root, buildScenery(plan, rng, themeFor(level * 10 + 1)));
  doc::addComponent(root, {{"type", "LevelRoute"}, {"points", routeJson(routePoints(plan, 1, plan.finishCell, 1))}});
  return wrap(std::move(root));
}

Json raceLayoutDocument(int level) {
  level = std::clamp(level, 1, kMode3LayoutCount);
  RoadPlan plan = planRace(level);
  LevelRng rng(uint64_t(level) * 97u + 13u);
  std::string rootName = "Race" + std::to_string(level);
  Json root = doc::object(rootName, {0, 0, 0});
  doc::addChild(root, spawnPoint(plan, "Spawn_Point", 0));
  doc::addChild(root, buildRoad(plan));
  doc::addChild(root, buildChevrons(plan));
  addCoinsAndPads(root, plan);
  doc::addChild(root, buildFinish(plan, "Finish", "Finish_Point", true));
  doc::addChild(root, buildScenery(plan, rng, themeFor(level * 10 + 3)));
  std::vector<glm::vec3> route = routePoints(plan, 0, plan.finishCell, 2);
  doc::addComponent(root, {{"type", "LevelRoute"}, {"points", routeJson(route)}});

  // Rivals: slower than the player's expected pace by a margin that shrinks
  // as the levels go on, and starting a little ahead. The first races leave
  // room for a driver still learning the car (the expected pace is a clean
  // run); the last ones little.
  float finishAlong = RouteMotion(route, playerProfile()).distanceOf(plan.centre(plan.finishCell, 0.5f));
  float playerTime = RouteMotion::timeBetween(route, playerProfile(), 0, finishAlong);
  // Falls from 2.2 at level 1 to 1.2 at level 20, so a rival still needs longer than the expected
  // player time.
  float margin = 2.2f - float(level - 1) / 19.f;
  // One rival up to level 6, two from 7, three from 14.
  int rivals = 1 + level / 7;
  int last = std::min(plan.size() - 1, plan.finishCell + 2);
  for (int k = 0; k < rivals; ++k) {
    float lateral = (k % 2 == 0 ? 1.f : -1.f) * 4.2f;
    std::vector<glm::vec3> lane = lanePoints(plan, lateral, 0, last);
    // Rivals 0 and 1 start side by side at 6 m in opposite lanes; rival 2 shares the lane of rival
    // 0 but starts at 13 m, clear of it.
    float head = 6.f + 7.f * float(k / 2);
    RouteMotion probe(lane, {});
    // A lane is longer or shorter than the centre route through corners, so the finish is measured
    // again along the lane itself.
    float laneFinish = probe.distanceOf(plan.centre(plan.finishCell, 0.f) + plan.right(plan.finishCell) * lateral);
    // bisection on the cruise speed so the rival needs margin x the player's time
    float lo = 4, hi = 30;
    // Too long a time means too slow a speed, so `lo` rises; otherwise `hi` drops. 24 halvings
    // shrink the 26 wide range to almost nothing, and a target out of reach ends at 4 or 30.
    for (int it = 0; it < 24; ++it) {
      float mid = (lo + hi) * 0.5f;
      MotionProfile prof{mid, std::min(mid, 5.5f), 2.6f, 4.f};
      float t = RouteMotion::timeBetween(lane, prof, head, laneFinish - 1.f) + 1.0f;  // 1 s start delay
      (t > playerTime * margin ? lo : hi) = mid;
    }
    float cruise = (lo + hi) * 0.5f;
    glm::vec3 start = RouteMotion(lane, {}).at(head);
    Json rival = doc::object("Rival" + std::to_string(k + 1), start, yawDegrees(plan.headingOut(0)));
    doc::addComponent(rival, {{"type", "RigidBody"}, {"mass", 1200}, {"isKinematic", true}});
    doc::addComponent(rival, doc::boxCollider({1.9f, 1.0f, 4.3f}, {0, 0.85f, 0}));
    doc::addComponent(rival, {{"type", "EnemyCar"}});
    // Corner speed, acceleration, start delay and start distance repeat the values used in the
    // search above. Change both together, or the rival no longer finishes in the time it was tuned
    // for.
    doc::addComponent(rival, {{"type", "LevelRivalDriver"},
                              {"points", routeJson(lane)},
                              {"startAlong", head},
                              {"cruiseSpeed", std::round(cruise * 100) / 100},
                              {"cornerSpeed", std::min(cruise, 5.5f)},
                              {"acceleration", 2.6},
                              {"startDelay", 1.0}});
    // Steps of two modulo six give up to three rivals different bodies: level 14 uses 3, 5 and 1.
    doc::addChild(rival, {{"prefab", "cars/CarBody" + std::to_string((level + 2 * k + 1) % 6)}, {"name", "Body"}});
    doc::addChild(root, std::move(rival));
  }
  return wrap(std::move(root));
}

}  // namespace tr
