// The generated level content: names, determinism, and for every level the
// things the level rules rely on (spawn points, a finish, coin groups with
// their own collider, a renderer on every hit object, moderate tiles, a
// route clear of every obstacle), plus a sample built into templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "level/generator/level_documents.h"
#include "level/generator/level_generator.h"
#include "level/generator/level_rng.h"
#include "level/generator/road_builder.h"
#include "level/generator/road_planners.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Checks generated levels in three stages: the plan, which is road geometry, the JSON document
// made from a level name, and the engine template fetched by the same name. A kind of 0, 1 or 2
// picks the name, the planner and the level count, so one loop can cover the three sets. Plan
// tests measure distances and report straight to gtest. The broad document check gathers its
// findings as text in DocIssues, so that worker threads can do the checking and the main thread
// the reporting.
TEST(LevelNames, OnlyTheGeneratedSetsAreKnown) {
  for (const char* good : {"Mode1Level/1", "Mode1Level/500", "Mode2Layout/12", "Mode3Layout/20"})
    EXPECT_TRUE(generateLevelPrefab(good).has_value()) << good;
  // Each set is tried one past its last number (501, 13, 21). A leading zero is refused too, so 1
  // and 01 are not two names for one level.
  for (const char* bad : {"Mode1Level/0", "Mode1Level/501", "Mode1Level/01", "Mode1Level/x", "Mode1Level/",
                          "Mode2Layout/13", "Mode3Layout/21", "Mode4Layout/1", "cars/Car0"})
    EXPECT_FALSE(generateLevelPrefab(bad).has_value()) << bad;
}

TEST(LevelNames, TheSameNameGivesTheSameDocument) {
  for (const char* n : {"Mode1Level/77", "Mode2Layout/5", "Mode3Layout/9"})
    EXPECT_EQ(generateLevelPrefab(n)->dump(), generateLevelPrefab(n)->dump()) << n;
}

// ---- every level, at the level of the plan

const char* kModeName[] = {"Mode1Level", "Mode2Layout", "Mode3Layout"};
// A kind other than 0 or 1 falls through to the race set here and in countOf, while kModeName has
// three entries, so a kind must stay within 0 to 2.
RoadPlan planOf(int kind, int n) { return kind == 0 ? planMode1Level(n) : kind == 1 ? planCircuit(n) : planRace(n); }
int countOf(int kind) { return kind == 0 ? kMode1LevelCount : kind == 1 ? kMode2LayoutCount : kMode3LayoutCount; }

// Distance in the ground plane from point p to the rectangle of an obstacle.
float clearance(const RoadPlan& p, const Obstacle& o, glm::vec3 a, glm::vec3 b) {
  float best = 1e9f;
  // Walks the segment from a to b in 21 samples and keeps the smallest distance. The samples lie a
  // twentieth of the segment apart, which is 1 m on a 20 m segment.
  for (int k = 0; k <= 20; ++k) {
    glm::vec3 q = glm::mix(a, b, float(k) / 20.f);
    glm::vec3 rel = q - p.centre(o.cell);
    float lat = glm::dot(rel, p.right(o.cell)), along = glm::dot(rel, p.forward(o.cell)) - o.along;
    // In the cell's own axes each term is 0 within the obstacle's extent and grows outside it.
    // With left -3, right 0 and a sample 1.5 across and 2.75 along from the obstacle, dl is 1.5,
    // da is 2 and the distance is 2.5.
    float dl = std::max({o.left - lat, lat - o.right, 0.f});
    float da = std::max(std::abs(along) - 0.75f, 0.f);
    best = std::min(best, std::sqrt(dl * dl + da * da));
  }
  return best;
}

TEST(LevelPlans, EveryRouteStaysClearOfEveryObstacleAndOnTheRoad) {
  for (int kind = 0; kind < 3; ++kind)
    for (int n = 1; n <= countOf(kind); ++n) {
      SCOPED_TRACE(std::string(kModeName[kind]) + "/" + std::to_string(n));
      RoadPlan p = planOf(kind, n);
      ASSERT_GE(p.size(), 10);
      // The route is checked from cell 0 and from the main start; where mainStart is 0 the second
      // pass repeats the first.
      for (int starts : {0, p.mainStart}) {
        std::vector<glm::vec3> route = routePoints(p, starts, p.finishCell, 1);
        ASSERT_GE(route.size(), 2u);
        for (size_t i = 1; i < route.size(); ++i)
          for (const Obstacle& o : p.obstacles)
            ASSERT_GE(clearance(p, o, route[i - 1], route[i]), 1.6f) << "obstacle on cell " << o.cell;
      }
      for (const Obstacle& o : p.obstacles) {
        EXPECT_TRUE(p.isMidStraight(o.cell)) << "obstacles stay off corners: cell " << o.cell;
        EXPECT_FALSE(std::count(p.reserved.begin(), p.reserved.end(), o.cell)) << "not on a spawn cell";
      }
      for (const CoinRow& c : p.coins) EXPECT_FALSE(std::count(p.reserved.begin(), p.reserved.end(), c.cell));
      EXPECT_GE(p.coins.size(), 2u);
    }
}

// A person at the keys sees the road 40 m ahead and answers a quarter of a
// second late: each obstacle row leaves a band for the car's centre (its
// widest gap less the car's half width and 0.3 m a side), the driving line
// is in that band a whole cell before the row, and moving the line there
// from the last row's (or from the centre line out of a corner) has
// 14 m of straight plus 10 m per metre of sideways move.
TEST(LevelPlans, EveryObstacleRowLeavesALineAPersonCanTake) {
  for (int kind = 0; kind < 3; ++kind)
    for (int n = 1; n <= countOf(kind); ++n) {
      SCOPED_TRACE(std::string(kModeName[kind]) + "/" + std::to_string(n));
      RoadPlan p = planOf(kind, n);
      float half = roadHalfWidth(p), s = p.cellSize;
      float lastAt = -1e9f, lastLine = 0;
      for (int i = 0; i < p.size(); ++i) {
        // Positions are metres along the road, with cell i centred at i * s. A corner restarts the
        // measure at its far edge with the car on the centre line, so a row before the corner no
        // longer matters.
        if (!p.isStraight(i)) {
          lastAt = float(i) * s + s * 0.5f;
          lastLine = 0;
          continue;
        }
        std::vector<std::pair<float, float>> blocked;
        float along = 0;
        for (const Obstacle& o : p.obstacles)
          if (o.cell == i) blocked.emplace_back(o.left, o.right), along = o.along;
        if (blocked.empty()) continue;
        std::sort(blocked.begin(), blocked.end());
        // Sweeps from the left edge for the widest gap; from is the right end of what is blocked
        // so far, so overlapping obstacles merge. With half 6 and blocks from -6 to -2 and from 0
        // to 2, the gaps are 0, 2 and 4 m wide. The last is found after the loop and leaves lo 2
        // and hi 6, which the car's margin trims to 3.2 and 4.8. Of equal gaps the leftmost stays.
        float lo = -half, hi = -half, from = -half;
        for (auto [l, r] : blocked) {
          if (l - from > hi - lo) lo = from, hi = l;
          from = std::max(from, r);
        }
        if (half - from > hi - lo) lo = from, hi = half;
        lo += 1.2f;
        hi -= 1.2f;
        ASSERT_GT(hi, lo) << "room for the car on cell " << i;
        // The route from the previous cell to itself gives the driving line there, turned into
        // metres right of that cell's centre. This needs i to be at least 1, so no row may stand
        // on cell 0.
        float before = glm::dot(routePoints(p, i - 1, i - 1, 0)[0] - p.centre(i - 1), p.right(i - 1));
        EXPECT_TRUE(before >= lo && before <= hi) << "lined up a cell before the row on cell " << i;
        // Counts the move to the band's nearer edge, or 0 when the last line already lies in the
        // band. From 0 to a band of 3.2 to 4.8 that is 3.2 m, which asks for 14 + 32 = 46 m of
        // road. The next row is then measured from the middle of this band, 4.
        float move = std::max({lo - lastLine, lastLine - hi, 0.f});
        float at = float(i) * s + along;
        EXPECT_GE(at - lastAt, 14 + 10 * move) << "straight before the row on cell " << i << " for a move of " << move;
        lastAt = at;
        lastLine = (lo + hi) * 0.5f;
      }
    }
}

TEST(LevelPlans, LevelsAreDistinctAndGrowLongerAndBusier) {
  std::set<std::vector<int>> shapes;
  for (int n = 1; n <= kMode1LevelCount; ++n) {
    RoadPlan p = planMode1Level(n);
    // A shape is the cells followed by one number for each obstacle: cell 12 with its left edge at
    // -3.5 gives 12000 - 35 = 11965. Right edges are left out, so levels that differ in those
    // alone count as equal.
    std::vector<int> key;
    for (auto& c : p.cells) key.insert(key.end(), {c.x, c.y});
    for (auto& o : p.obstacles) key.push_back(o.cell * 1000 + int(o.left * 10));
    shapes.insert(key);
  }
  EXPECT_EQ(shapes.size(), size_t(kMode1LevelCount));
  auto length = [](int n) { RoadPlan p = planMode1Level(n); return p.finishCell - p.mainStart; };
  auto approach = [](int n) { return planMode1Level(n).mainStart; };
  // Sums a block of 50 levels, so a single level may hold fewer obstacles than an earlier one
  // without failing the test.
  auto obstacles = [](int from) {
    size_t k = 0;
    for (int n = from; n < from + 50; ++n) k += planMode1Level(n).obstacles.size();
    return k;
  };
  for (int n = 1; n + 50 <= kMode1LevelCount; n += 50) {
    EXPECT_LT(length(n), length(n + 50)) << n;
    EXPECT_LE(approach(n), approach(n + 50)) << n;
    EXPECT_LT(obstacles(n), obstacles(n + 50)) << n;
  }
  EXPECT_GT(planMode1Level(1).mainStart, 0) << "mode 1 starts further back";
  EXPECT_LT(planCircuit(1).size(), planCircuit(12).size());
  EXPECT_LT(planRace(1).size(), planRace(20).size());
}

// ---- every level, at the level of the document

struct DocIssues {
  std::vector<std::string> list;
  void add(const std::string& where, const std::string& what) { list.push_back(where + ": " + what); }
};

// Gives the first component of that type, or null when there is none. The pointer leads into the
// document and lasts no longer than it does.
const json* componentOf(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// Looks at the object itself, not at its children. trigger is set from the first shape found in
// this order and left alone when there is no collider, so the caller must give it a starting
// value.
bool hasCollider(const json& o, bool* trigger = nullptr) {
  for (const char* t : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
    if (const json* c = componentOf(o, t)) {
      if (trigger) *trigger = c->value("isTrigger", false);
      return true;
    }
  return false;
}

void checkObject(const json& o, const std::string& path, DocIssues& issues, int& finishes, int& coinGroups) {
  static const std::set<std::string> hitTags = {"finish", "Barrier", "Finish", "GameOver", "obsticle", "Crash", "Flame"};
  std::string tag = o.value("tag", "Untagged");
  bool trigger = false;
  bool collider = hasCollider(o, &trigger);
  // Tags are compared with case: a "Finish" that is a trigger is let off the renderer rule, a
  // "finish" is not.
  if (hitTags.count(tag) && !(tag == "Finish" && trigger) && !componentOf(o, "MeshRenderer"))
    issues.add(path, "a hit object without its own mesh renderer");
  if ((tag == "Finish" || tag == "Finish_Point") && collider && trigger) ++finishes;
  if (tag == "Coins" && !collider) issues.add(path, "a coin object without its own collider");
  if (const json* b = componentOf(o, "BoxCollider"))
    for (const json& v : (*b)["size"])
      if (v.get<double>() > 20.0) issues.add(path, "a box collider over 20 m");
  if (o.contains("children"))
    for (const json& c : o["children"]) {
      std::string name = c.value("name", "?");
      checkObject(c, path + "/" + name, issues, finishes, coinGroups);
    }
  (void)coinGroups;
}

DocIssues checkDocument(int kind, int n) {
  DocIssues issues;
  std::string name = std::string(kModeName[kind]) + "/" + std::to_string(n);
  auto docOpt = generateLevelPrefab(name);
  if (!docOpt) {
    issues.add(name, "no document");
    return issues;
  }
  const json& root = (*docOpt)["object"];
  // Holds the names of the root's own children, so a spawn point deeper in the tree does not
  // satisfy the rules below.
  std::set<std::string> direct;
  int coinGroups = 0, finishes = 0;
  for (const json& c : root["children"]) {
    std::string child = c.value("name", "");
    direct.insert(child);
    std::string lower = child;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.find("dollar") != std::string::npos) {
      ++coinGroups;
      if (c.value("tag", "") != "Coins" || !hasCollider(c)) issues.add(name + "/" + child, "a coin group needs the tag and its own collider");
    }
  }
  checkObject(root, name, issues, finishes, coinGroups);
  if (!direct.count("Spawn_Point")) issues.add(name, "no Spawn_Point");
  if (kind == 0 && !direct.count("Spawn_Point1")) issues.add(name, "no Spawn_Point1");
  if (coinGroups < 2) issues.add(name, "fewer than two coin groups");
  if (finishes != 1) issues.add(name, "not exactly one finish trigger");
  // The null test has to come first, since the arrays are read through the pointer. A longer route
  // here means one with more points, not more metres.
  const json* route = componentOf(root, "LevelRoute");
  if (!route || (*route)["points"].size() < 2 || (kind == 0 && (*route)["points1"].size() <= (*route)["points"].size()))
    issues.add(name, "no route (or a mode-1 route that is not longer)");
  if (kind == 1) {
    int activeCheckpoints = 0, checkpoints = 0;
    for (const json& c : root["children"])
      if (c.value("name", "").starts_with("Checkpoint_")) {
        ++checkpoints;
        // A missing "active" counts as active and adds 1, so all checkpoints but one have to say
        // false outright.
        activeCheckpoints += c.value("active", true);
        if (!componentOf(c, "PointsActive")) issues.add(name, "a checkpoint without PointsActive");
      }
    if (checkpoints < 2 || activeCheckpoints != 1) issues.add(name, "checkpoints: need two or more, the first active");
  }
  if (kind == 2) {
    int rivals = 0;
    for (const json& c : root["children"])
      if (componentOf(c, "EnemyCar")) {
        ++rivals;
        const json* rb = componentOf(c, "RigidBody");
        if (!rb || !rb->value("isKinematic", false) || !componentOf(c, "LevelRivalDriver"))
          issues.add(name, "a rival needs a kinematic body and a driver");
      }
    if (rivals < 1) issues.add(name, "no rival");
  }
  return issues;
}

TEST(LevelDocuments, EveryLevelHoldsWhatTheRulesNeed) {
  std::vector<std::pair<int, int>> all;
  for (int kind = 0; kind < 3; ++kind)
    for (int n = 1; n <= countOf(kind); ++n) all.emplace_back(kind, n);
  // One slot for each level, sized before the threads start: next++ hands each index to one
  // thread, which writes that slot alone, so the results need no lock. generateLevelPrefab runs on
  // several threads at once here, so any state it shares must allow for that.
  std::vector<DocIssues> found(all.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < all.size(); i = next++) found[i] = checkDocument(all[i].first, all[i].second);
  };
  // hardware_concurrency may return 0 when the number is unknown; the lower bound then still
  // leaves one worker to check the levels.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned k = 0; k < threads; ++k) pool.emplace_back(work);
  for (auto& th : pool) th.join();
  size_t problems = 0;
  // Read after the joins, when the slots are complete. The first 20 lines are printed but all are
  // counted, so a problem common to hundreds of levels does not flood the output.
  for (auto& f : found)
    for (auto& line : f.list)
      if (problems++ < 20) ADD_FAILURE() << line;
  EXPECT_EQ(problems, 0u);
}

// A car that runs wide at a corner finds open grass: nothing solid of the
// scenery stands straight on for a cell past the corner (across three
// cells' width) and half a cell further, nor in the next cell the way out
// (where the car turns back along the road), nor beside the corner on its
// outer side.
TEST(LevelPlans, NoTreeOrBuildingStandsInACornersRunOff) {
  // Takes every seventh level of mode 1 (1, 8, 15 and so on up to 498) and each level of the other
  // two sets.
  for (int kind = 0; kind < 3; ++kind)
    for (int n = 1; n <= countOf(kind); n += kind == 0 ? 7 : 1) {
      RoadPlan p = planOf(kind, n);
      LevelRng rng(uint64_t(n) * 31 + uint64_t(kind));
      json scenery = buildScenery(p, rng, themeFor(n));
      struct Solid {
        glm::vec2 at;
        float half;
      };
      std::vector<Solid> solids;
      for (const json& o : scenery["children"]) {
        glm::vec2 at(o["position"][0].get<float>(), o["position"][2].get<float>());
        if (o["name"] == "Tree") solids.push_back({at, 0.3f});
        if (o["name"] == "Building") solids.push_back({at, (*componentOf(o, "MeshRenderer"))["mesh"]["size"][0].get<float>() * 0.5f});
      }
      float s = p.cellSize;
      for (int i = 1; i + 1 < p.size(); ++i) {
        if (p.isStraight(i)) continue;
        // step gives a grid direction whose y is the world's z. ahead is the way the car comes in,
        // out the way it leaves.
        glm::vec3 c = p.centre(i), ahead = glm::vec3(glm::vec2(step(p.headingIn(i))).x, 0, glm::vec2(step(p.headingIn(i))).y);
        glm::vec3 out(float(step(p.headingOut(i)).x), 0, float(step(p.headingOut(i)).y));
        std::vector<glm::vec3> spots;
        // The search begins at the cell's edge, half a cell from its centre. With 20 m cells d
        // runs to 30: up to 20 the spots reach 20 m to either side, beyond that 10 m.
        for (float d = 1; d <= s * 1.5f; d += 1)
          for (float l = -s; l <= s; l += 1)
            if (d <= s || std::abs(l) <= s * 0.5f) spots.push_back(c + ahead * (s * 0.5f + d) + out * l);
        // where a car that ran wide turns back along the road the way out
        for (float d = 1; d <= s; d += 1)
          for (float l = s; l <= s * 2.5f; l += 1) spots.push_back(c + ahead * (s * 0.5f + d) + out * l);
        for (float d = 1; d <= s * 0.5f; d += 1) spots.push_back(c - out * (s * 0.5f + d));
        for (const glm::vec3& q : spots)
          for (const Solid& so : solids) {
            glm::vec2 rel = glm::abs(glm::vec2(q.x, q.z) - so.at);
            ASSERT_FALSE(rel.x <= so.half && rel.y <= so.half)
                << kModeName[kind] << "/" << n << " corner " << i << ": scenery at " << so.at.x << "," << so.at.y;
          }
      }
    }
}

// A barrier that counts as a hit reads as one: a white body in red bands,
// red at both ends, half to two thirds of its width red.
void collectBarriers(const json& o, std::vector<const json*>& out) {
  // The pointers lead into the document, which must outlive the list.
  if (o.value("tag", "") == "Barrier") out.push_back(&o);
  if (o.contains("children"))
    for (const json& c : o["children"]) collectBarriers(c, out);
}

TEST(LevelDocuments, BarriersAreWhiteWithRedBandsAtBothEnds) {
  int seen = 0;
  // Stops after the level in which the fifth barrier turns up, or after level 60. The check on
  // seen at the end catches a sample without barriers, which would otherwise pass with nothing
  // tested.
  for (int n = 1; n <= 60 && seen < 5; ++n) {
    auto doc = generateLevelPrefab("Mode1Level/" + std::to_string(n));
    ASSERT_TRUE(doc.has_value());
    std::vector<const json*> barriers;
    collectBarriers((*doc)["object"], barriers);
    for (const json* b : barriers) {
      ++seen;
      const json* body = componentOf(*b, "MeshRenderer");
      ASSERT_NE(body, nullptr);
      EXPECT_EQ((*body)["materials"][0], "barrier");
      float width = (*body)["mesh"]["size"][0].get<float>();
      // Adds up the stripe widths and tracks their outermost edges. A 3 m barrier with 0.6 m
      // stripes at -1.2, 0 and 1.2 gives red 1.8, a share of 0.6, and edges at -1.5 and 1.5, right
      // at its ends.
      float red = 0, lo = 1e9f, hi = -1e9f;
      for (const json& c : (*b)["children"]) {
        const json* r = componentOf(c, "MeshRenderer");
        if (c.value("name", "") != "Stripe" || !r) continue;
        EXPECT_EQ((*r)["materials"][0], "barrier_stripe");
        float w = (*r)["mesh"]["size"][0].get<float>(), x = c["position"][0].get<float>();
        red += w;
        lo = std::min(lo, x - w * 0.5f);
        hi = std::max(hi, x + w * 0.5f);
      }
      EXPECT_GE(red / width, 0.45f) << "level " << n;
      EXPECT_LE(red / width, 0.7f) << "level " << n;
      EXPECT_NEAR(lo, -width * 0.5f, 0.02f) << "level " << n;
      EXPECT_NEAR(hi, width * 0.5f, 0.02f) << "level " << n;
    }
  }
  EXPECT_GT(seen, 0) << "the sample holds barriers";
}

TEST(LevelDocuments, ASampleBuildsIntoTemplatesWithoutComplaint) {
  EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  Engine e(o);
  registerLevelGenerator();
  registerLevelGenerator();  // twice is harmless
  // Capture starts after registration and before the first template, so it holds what the building
  // logs. A line above Debug fails the test even when the template itself comes out.
  LogCapture log;
  for (const char* n : {"Mode1Level/1", "Mode1Level/500", "Mode2Layout/12", "Mode3Layout/20"}) {
    GameObject* t = e.prefabs().get(n);
    ASSERT_TRUE(t) << n;
    EXPECT_TRUE(t->findChild("Spawn_Point")) << n;
  }
  for (auto& l : log.lines()) EXPECT_EQ(int(l.level), int(LogLevel::Debug)) << l.context << ": " << l.message;
}

}  // namespace
}  // namespace tr::test
