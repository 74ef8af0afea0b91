// What tells a driver where the road goes: chevron boards on the outer side
// of every corner pointing the way it turns, corner tiles open only towards
// the road, road-ends (solid, no hit) where an open road stops, and in mode 0
// a road-end closing the approach behind a start on a straight, while mode 1
// drives that approach through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "app/app.h"
#include "driving_fixture.h"
#include "level/GameManager.h"
#include "level/Player_Colliders.h"
#include "level/generator/level_generator.h"
#include "level/generator/road_planners.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Checks the generated roads by setting two views of the same level side by side: the RoadPlan
// with its cells and headings, and the prefab JSON that the generator gives for it. The helpers
// pick children, components, positions and directions out of that JSON, so these tests need no
// loaded scene. After them come a check of the chevron prop's own file and two tests that drive or
// probe the real level. Road-ends and buildings must not carry the tags listed here.
const std::set<std::string> kHitTags = {"finish", "Barrier", "Finish", "GameOver", "obsticle", "Crash", "Flame"};

struct Case {
  const char* set;  // Mode1Level, Mode2Layout or Mode3Layout
  int level;
};
const Case kCases[] = {{"Mode1Level", 1},  {"Mode1Level", 2},   {"Mode1Level", 77}, {"Mode1Level", 250},
                       {"Mode1Level", 500}, {"Mode2Layout", 1}, {"Mode2Layout", 5}, {"Mode2Layout", 12},
                       {"Mode3Layout", 1},  {"Mode3Layout", 9}, {"Mode3Layout", 20}};

// Serves both as the prefab name handed to the generator and as the label in failures, such as
// Mode2Layout/5.
std::string nameOf(const Case& c) { return std::string(c.set) + "/" + std::to_string(c.level); }
void PrintTo(const Case& c, std::ostream* os) { *os << nameOf(c); }
RoadPlan planOf(const Case& c) {
  std::string s = c.set;
  return s == "Mode1Level" ? planMode1Level(c.level) : s == "Mode2Layout" ? planCircuit(c.level) : planRace(c.level);
}
// A name the generator does not know gives an empty object, so the lookups return null and the
// ASSERTs in the tests report it.
json rootOf(const Case& c) {
  auto d = generateLevelPrefab(nameOf(c));
  return d ? (*d)["object"] : json::object();
}

// Looks at direct children and gives the first match, or null. The pointer leads into o, so the
// caller has to keep the parsed root alive while using it.
const json* child(const json& o, const std::string& name) {
  if (o.contains("children"))
    for (const json& c : o["children"])
      if (c.value("name", "") == name) return &c;
  return nullptr;
}
std::vector<const json*> children(const json& o, const std::string& name) {
  std::vector<const json*> out;
  if (o.contains("children"))
    for (const json& c : o["children"])
      if (c.value("name", "") == name) out.push_back(&c);
  return out;
}
const json* component(const json& o, const std::string& type) {
  if (o.contains("components"))
    for (const json& c : o["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}

// A position left out means the origin. It is relative to the parent, so comparing it with plan
// coordinates holds as long as the groups in between stand at the origin.
glm::vec3 posOf(const json& o) {
  if (!o.contains("position")) return glm::vec3(0);
  return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
}
float yawOf(const json& o) { return o.contains("rotation") ? o["rotation"][1].get<float>() : 0.f; }
// Where an object's +x (the way a chevron board's arrows point) and +z face.
glm::vec3 localX(const json& o) {
  // A yaw of 90 degrees turns +x to -z.
  float a = glm::radians(yawOf(o));
  return {std::cos(a), 0, -std::sin(a)};
}
glm::vec3 localZ(const json& o) {
  // The same yaw of 90 degrees turns +z to +x.
  float a = glm::radians(yawOf(o));
  return {std::sin(a), 0, std::cos(a)};
}
// The grid's y is the world's z.
glm::vec3 dir(Heading h) {
  glm::ivec2 s = step(h);
  return {float(s.x), 0, float(s.y)};
}
bool near(glm::vec3 a, glm::vec3 b, float eps = 0.02f) { return glm::length(a - b) < eps; }

bool hasRenderer(const json& o) {
  if (component(o, "MeshRenderer")) return true;
  if (o.contains("children"))
    for (const json& c : o["children"])
      if (hasRenderer(c)) return true;
  return false;
}

// A road-end: solid across the road, not tagged as anything a contact
// counts as a hit, and visible.
void expectRoadEndIsNoHit(const json& end, float cellSize) {
  EXPECT_FALSE(kHitTags.count(end.value("tag", "Untagged"))) << end.value("tag", "");
  const json* box = component(end, "BoxCollider");
  // A failed ASSERT ends this helper, not the test that called it.
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->value("isTrigger", false)) << "a road-end is solid";
  EXPECT_GE((*box)["size"][0].get<float>(), cellSize - 1.f) << "it spans the road";
  EXPECT_TRUE(hasRenderer(end));
}

// Shortest flat distance from p to the route taken as a chain of straight pieces, with heights
// ignored.
float distanceToRoute(glm::vec3 p, const json& points) {
  float best = 1e9f;
  for (size_t i = 1; i < points.size(); ++i) {
    glm::vec3 a(points[i - 1][0].get<float>(), 0, points[i - 1][2].get<float>());
    glm::vec3 b(points[i][0].get<float>(), 0, points[i][2].get<float>());
    glm::vec3 q(p.x, 0, p.z), ab = b - a;
    // t is where the nearest point lies along the piece, held between its two ends. For a piece
    // from (0, 0) to (10, 0) and a point at (13, 4), 130/100 = 1.3 becomes 1 and the distance is
    // 5. The floor of 1e-6 keeps two equal points from dividing by zero.
    float t = glm::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

class RoadSigns : public ::testing::TestWithParam<Case> {};

TEST_P(RoadSigns, EveryCornerHasChevronsBeyondItsOuterKerbPointingTheTurn) {
  RoadPlan p = planOf(GetParam());
  json root = rootOf(GetParam());
  const json* group = child(root, "Chevrons");
  ASSERT_TRUE(group);
  std::vector<const json*> boards = children(*group, "ChevronBoard");
  std::set<std::pair<int, int>> road;
  for (const glm::ivec2& c : p.cells) road.insert({c.x, c.y});
  float half = p.cellSize * 0.5f;
  int corners = 0;
  for (int i = 0; i < p.size(); ++i) {
    // The two end cells of an open road have a single neighbour, so they are no corners; on a loop
    // each cell has two.
    bool end = !p.loop && (i == 0 || i == p.size() - 1);
    if (end || p.isStraight(i)) continue;
    ++corners;
    SCOPED_TRACE("corner cell " + std::to_string(i));
    glm::vec3 ahead = dir(p.headingIn(i)), turn = dir(p.headingOut(i));
    int found = 0;
    for (const json* b : boards) {
      // Offset from the corner cell's centre. With cells of 16 m, say, a board counts for this
      // corner when it stands more than 8 and at most 11 m ahead and within 1 m of the middle
      // line.
      glm::vec3 d = posOf(*b) - p.centre(i);
      // The outer side: straight ahead of the driver coming in, past the
      // kerb, across from the way out.
      if (glm::dot(d, ahead) <= half || glm::dot(d, ahead) > half + 3 || std::abs(glm::dot(d, turn)) > 1.f) continue;
      ++found;
      EXPECT_EQ(b->value("prefab", ""), "props/ChevronBoard");
      EXPECT_TRUE(near(localX(*b), turn)) << "the arrows point the way the road turns";
      EXPECT_FALSE(b->contains("tag")) << "a board is no hit";
    }
    EXPECT_EQ(found, 1);
  }
  EXPECT_EQ(int(boards.size()), corners) << "boards stand at corners only";
  EXPECT_GT(corners, 2);
  for (const json* b : boards) {
    glm::vec3 at = posOf(*b);
    // The board is 8.6 m wide: none of it stands on a road cell.
    for (float k : {-4.3f, 0.f, 4.3f}) {
      glm::vec3 q = at + localX(*b) * k;
      // Cells are centred on multiples of the cell size, so rounding gives the cell: at 16 m, say,
      // x = 23 falls in cell 1 and x = 25 in cell 2.
      std::pair<int, int> cell{int(std::lround(q.x / p.cellSize)), int(std::lround(q.z / p.cellSize))};
      EXPECT_FALSE(road.count(cell)) << "a chevron board on the road at " << q.x << ", " << q.z;
    }
  }
}

TEST_P(RoadSigns, EveryTileIsOpenOnlyTowardsItsNeighboursOnTheRoad) {
  RoadPlan p = planOf(GetParam());
  json root = rootOf(GetParam());
  const json* roadJson = child(root, "Road");
  ASSERT_TRUE(roadJson);
  std::map<std::pair<int, int>, int> index;
  for (int i = 0; i < p.size(); ++i) index[{p.cells[size_t(i)].x, p.cells[size_t(i)].y}] = i;
  std::vector<std::set<int>> kerbed(size_t(p.size()));
  for (const json* k : children(*roadJson, "Kerb")) {
    glm::vec3 at = posOf(*k);
    std::pair<int, int> cell{int(std::lround(at.x / p.cellSize)), int(std::lround(at.z / p.cellSize))};
    ASSERT_TRUE(index.count(cell)) << "a kerb off the road";
    glm::vec3 d = at - p.centre(index[cell]);
    // A kerb is booked on the side where it lies more than 0.4 of a cell from the centre, which is
    // 6.4 m for a 16 m cell.
    for (Heading h : {Heading::North, Heading::East, Heading::South, Heading::West})
      if (glm::dot(d, dir(h)) > p.cellSize * 0.4f) kerbed[size_t(index[cell])].insert(int(h));
  }
  for (int i = 0; i < p.size(); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    std::set<int> open;
    for (int j : {i - 1, i + 1}) {
      // An open road has nothing before its first cell or after its last, so those sides must be
      // kerbed. On a loop the index runs to -1 and to size(), and cellAt has to wrap it round.
      if (!p.loop && (j < 0 || j >= p.size())) continue;
      open.insert(int(headingBetween(p.cellAt(i), p.cellAt(j))));
    }
    // Counts on the four headings having the values 0 to 3. A set holds a side once, so the count
    // is 0 or 1.
    for (int h = 0; h < 4; ++h)
      EXPECT_EQ(kerbed[size_t(i)].count(h), open.count(h) ? 0u : 1u) << "side " << h << (p.isStraight(i) ? "" : " of a corner");
  }
}

TEST_P(RoadSigns, AnOpenRoadEndsInARoadEndAtBothEndsThatIsNoHit) {
  RoadPlan p = planOf(GetParam());
  json root = rootOf(GetParam());
  const json* roadJson = child(root, "Road");
  ASSERT_TRUE(roadJson);
  std::vector<const json*> ends = children(*roadJson, "RoadEnd");
  if (p.loop) {
    EXPECT_TRUE(ends.empty()) << "a circuit has no end";
    return;
  }
  ASSERT_EQ(ends.size(), 2u);
  float half = p.cellSize * 0.5f;
  int last = p.size() - 1;
  bool behindFirst = false, pastLast = false;
  for (const json* e : ends) {
    expectRoadEndIsNoHit(*e, p.cellSize);
    glm::vec3 a = posOf(*e) - p.centre(0), b = posOf(*e) - p.centre(last);
    // Either road-end may come first in the list, so the findings are gathered over both. Behind
    // means past the back edge of the first cell, and within 10 cm of the road's middle.
    behindFirst |= glm::dot(a, p.forward(0)) < -half && std::abs(glm::dot(a, p.right(0))) < 0.1f;
    pastLast |= glm::dot(b, p.forward(last)) > half && std::abs(glm::dot(b, p.right(last))) < 0.1f;
    // Compared without signs, since a road-end lies across the road whichever way its x axis
    // points.
    EXPECT_TRUE(near(glm::abs(localX(*e)), glm::abs(p.right(0))) || near(glm::abs(localX(*e)), glm::abs(p.right(last))));
  }
  EXPECT_TRUE(behindFirst);
  EXPECT_TRUE(pastLast);
  // The road-ends stand beyond the route, never on it.
  const json* route = component(root, "LevelRoute");
  ASSERT_TRUE(route);
  // points1 is mode 1's route; a prefab that has just one of the two is checked on that one.
  for (const char* key : {"points", "points1"}) {
    if (!route->contains(key)) continue;
    for (const json* e : ends) EXPECT_GT(distanceToRoute(posOf(*e), (*route)[key]), 4.f) << key;
  }
}

TEST_P(RoadSigns, SceneryIsSolidAndStandsClearOfTheRoad) {
  // A car that leaves the road runs into the trees and houses it sees,
  // and none of them stands on the road or its kerbs.
  RoadPlan p = planOf(GetParam());
  json root = rootOf(GetParam());
  const json* scenery = child(root, "Scenery");
  ASSERT_TRUE(scenery);
  float half = p.cellSize * 0.5f;
  // True when a square prop stays at least half a metre outside each road cell. It is too near a
  // cell when it is too near on both axes; on one axis alone it stands beside it. With 16 m cells
  // and a half size of 0.3 m, the limit is 8 + 0.3 + 0.5 = 8.8 m.
  auto clearOfRoad = [&](glm::vec3 at, float halfSize) {
    for (int i = 0; i < p.size(); ++i) {
      glm::vec3 d = at - p.centre(i);
      if (std::abs(d.x) < half + halfSize + 0.5f && std::abs(d.z) < half + halfSize + 0.5f) return false;
    }
    return true;
  };
  int props = 0;
  for (const json* tree : children(*scenery, "Tree")) {
    const json* trunk = child(*tree, "Trunk");
    ASSERT_TRUE(trunk);
    const json* box = component(*trunk, "BoxCollider");
    ASSERT_TRUE(box) << "a trunk is solid";
    EXPECT_FALSE(box->value("isTrigger", false));
    EXPECT_TRUE(clearOfRoad(posOf(*tree), 0.3f)) << "a tree at " << posOf(*tree).x << ", " << posOf(*tree).z;
    ++props;
  }
  for (const json* b : children(*scenery, "Building")) {
    const json* box = component(*b, "BoxCollider");
    ASSERT_TRUE(box) << "a building is solid";
    EXPECT_FALSE(box->value("isTrigger", false));
    EXPECT_FALSE(kHitTags.count(b->value("tag", "Untagged"))) << "running into a house is not a hit";
    float w = (*box)["size"][0].get<float>();
    EXPECT_TRUE(clearOfRoad(posOf(*b), w * 0.5f)) << "a building at " << posOf(*b).x << ", " << posOf(*b).z;
    ++props;
  }
  EXPECT_GT(props, 5);
}

// GoogleTest allows letters, digits and underscores in a test name, so the slash of nameOf gives
// way to an underscore.
INSTANTIATE_TEST_SUITE_P(Levels, RoadSigns, ::testing::ValuesIn(kCases), [](const auto& info) {
  return std::string(info.param.set) + "_" + std::to_string(info.param.level);
});

// The parameter is a level number of Mode1Level, the set that modes 0 and 1 share.
class Mode0Start : public ::testing::TestWithParam<int> {};

TEST_P(Mode0Start, StartsOnAStraightClosedBehindWhileMode1DrivesThrough) {
  const Case c{"Mode1Level", GetParam()};
  RoadPlan p = planOf(c);
  json root = rootOf(c);
  int s = p.mainStart;
  ASSERT_GE(s, 2);
  EXPECT_TRUE(p.isStraight(s) && p.isStraight(s - 1)) << "the spawn cell and the one before it run straight";
  const json* spawn = child(root, "Spawn_Point");
  ASSERT_TRUE(spawn);
  EXPECT_TRUE(near(posOf(*spawn) * glm::vec3(1, 0, 1), p.centre(s)));
  EXPECT_TRUE(near(localZ(*spawn), p.forward(s)));

  const json* only = child(root, "Mode0Only");
  ASSERT_TRUE(only);
  EXPECT_FALSE(only->value("active", true)) << "off unless the level scene turns it on for mode 0";
  std::vector<const json*> ends = children(*only, "RoadEnd");
  ASSERT_EQ(ends.size(), 1u);
  glm::vec3 d = posOf(*ends[0]) - posOf(*spawn);
  // Negative is behind the spawn. With 16 m cells, say, the road-end has to lie between 8 and 9 m
  // back.
  float along = glm::dot(d, p.forward(s));
  EXPECT_LT(along, -p.cellSize * 0.5f) << "behind the spawn cell";
  EXPECT_GT(along, -p.cellSize * 0.5f - 1.f) << "at its back edge";
  EXPECT_LT(std::abs(glm::dot(d, p.right(s))), 0.1f);
  expectRoadEndIsNoHit(*ends[0], p.cellSize);
  std::vector<const json*> kerbs = children(*only, "Kerb");
  ASSERT_EQ(kerbs.size(), 1u) << "an end kerb closes the tile";
  EXPECT_LT(glm::dot(posOf(*kerbs[0]) - posOf(*spawn), p.forward(s)), -p.cellSize * 0.4f);

  // Mode 1 starts on the approach and drives across that edge to the finish.
  const json* spawn1 = child(root, "Spawn_Point1");
  const json* route = component(root, "LevelRoute");
  ASSERT_TRUE(spawn1 && route);
  const json& points1 = (*route)["points1"];
  EXPECT_LT(distanceToRoute(posOf(*spawn1), points1), 0.5f);
  // This is why Mode0Only must stay off in mode 1: its road-end sits right on that route.
  EXPECT_LT(distanceToRoute(posOf(*ends[0]), points1), 0.5f) << "the mode-0 road-end stands across mode 1's road";
  EXPECT_LT(distanceToRoute(p.centre(p.finishCell), points1), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, Mode0Start, ::testing::Values(1, 2, 3, 60, 123, 333, 500));

TEST(ChevronBoardProp, ItsArrowsPointAlongPlusXAndItsBoardGivesWay) {
  std::ifstream in(std::string(TR_ASSET_DIR) + "/prefabs/props/ChevronBoard.json");
  ASSERT_TRUE(in.good());
  json o = json::parse(in)["object"];
  const json* arrows = child(o, "Arrows");
  ASSERT_TRUE(arrows);
  // Each arrow is a stack of bars whose middle one reaches furthest to +x.
  const json& parts = (*component(*arrows, "MeshRenderer"))["mesh"]["parts"];
  float middle = 0, outer = 0;
  int nm = 0, no = 0;
  float top = 0;
  // The height of the outermost bars has to be known before the second pass can pick them.
  for (const json& part : parts) top = std::max(top, std::abs(part["center"][1].get<float>()));
  for (const json& part : parts) {
    float x = part["center"][0].get<float>(), y = std::abs(part["center"][1].get<float>());
    // Bars at middle height and bars at the very top or bottom are averaged apart, so several
    // arrows side by side are judged together. The tips point to +x when the middle average is
    // more than 0.2 larger.
    if (y < 0.01f) middle += x, ++nm;
    if (y > top - 0.01f) outer += x, ++no;
  }
  ASSERT_GT(nm, 0);
  ASSERT_GT(no, 0);
  EXPECT_GT(middle / float(nm), outer / float(no) + 0.2f);
  // A breakaway board: nothing solid a car runs into, lifts itself on or
  // tips over on; the car that enters knocks it over.
  const json* box = component(o, "BoxCollider");
  ASSERT_TRUE(box) << "the board on its posts notices the car";
  EXPECT_TRUE(box->value("isTrigger", false)) << "a solid board is a trap at the corner";
  EXPECT_TRUE(component(o, "BreakawayBoard"));
  EXPECT_FALSE(component(o, "RigidBody")) << "a loose board lying on the grass tips a car over";
  EXPECT_TRUE(component(o, "MeshRenderer"));
  EXPECT_FALSE(o.contains("tag") || arrows->contains("tag")) << "and no hit";
}

// A car that runs wide at a corner, straight on into the chevron board at
// corner speed, knocks the board over, takes no hit, and steers on.
class ChevronBoardInTheScene : public DrivingLevel {};

TEST_F(ChevronBoardInTheScene, ACarRunningWideKnocksItOverAndSteersOn) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
  GameObject* lvl = GameManager::Instance->activeLevel().get();
  ASSERT_TRUE(lvl);
  GameObject* board = nullptr;
  lvl->visit([&](GameObject& o) {
    if (!board && o.name() == "ChevronBoard" && o.activeInHierarchy()) board = &o;
  });
  ASSERT_TRUE(board);
  const Vec3 at = board->transform().position();
  // The board faces the way in: of its two faces, the road (the route) lies
  // in front of the one the driver comes from.
  const std::vector<Vec3> route = vc->route();
  ASSERT_FALSE(route.empty());
  // Flat distance to the nearest route point, not to the line between points; enough to tell which
  // side of the board the road is on.
  auto nearRoute = [&](Vec3 p) {
    float best = 1e9f;
    for (const Vec3& r : route) best = std::min(best, glm::length(Vec3(p.x - r.x, 0, p.z - r.z)));
    return best;
  };
  // Becomes the car's direction of travel. If 12 m along the board's forward is nearer the route
  // than 12 m behind it, forward looks at the road and is turned round, so that dir leads from the
  // road to the board.
  Vec3 dir = board->transform().forward();
  dir = glm::normalize(Vec3(dir.x, 0, dir.z));
  if (nearRoute(at + dir * 12.f) < nearRoute(at - dir * 12.f)) dir = -dir;
  auto* body = car->getComponent<RigidBody>();
  ASSERT_TRUE(body);
  // Set down 14 m before the board, facing it, and given 11 m/s the same way, so that it rolls
  // from the first frame.
  body->moveTo(Vec3(at.x, 0.4f, at.z) - dir * 14.f, glm::quatLookAtLH(dir, kUp));
  body->setVelocity(dir * 11.f);
  body->setAngularVelocity(Vec3(0));
  Input::setAxis("Vertical", 1);
  frames(75);  // 1.5 s: at 11 m/s the car meets the board after about 1 s
  Vec3 p = car->transform().position();
  EXPECT_GT(glm::dot(p - at, dir), 2.f) << "the car went through where the board stood";
  EXPECT_GT(vc->currentSpeed(), 5.f) << "and kept its speed";
  // The board's own up axis: y is 1 when it stands, and under 0.2 it has tipped by more than 78
  // degrees.
  Vec3 up = board->transform().rotation() * kUp;
  EXPECT_LT(up.y, 0.2f) << "the board was knocked over";
  EXPECT_GT(glm::dot(Vec3(up.x, 0, up.z), dir), 0.f) << "away from the car";
  auto* rules = car->getComponent<Player_Colliders>();
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->countedHits(), 0) << "a chevron board is no hit";
  // And it steers on: a second of a steering key turns it well round.
  Vec3 before = car->transform().forward();
  Input::setAxis("Horizontal", -1);
  frames(50);
  Vec3 after = car->transform().forward();
  // Angle between the two flat headings. The clamp keeps a dot product that rounding pushed past 1
  // from turning acos into NaN.
  float turned = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(before.x, 0, before.z)),
                                                           glm::normalize(Vec3(after.x, 0, after.z))),
                                                  -1.f, 1.f)));
  EXPECT_GT(turned, 30.f) << "nothing holds the car's nose";
  EXPECT_GT((car->transform().rotation() * kUp).y, 0.9f) << "on its wheels";
  Input::setAxis("Horizontal", 0);
  Input::setAxis("Vertical", 0);
}

// The real level scene: mode 0 finds its road closed just behind the car,
// mode 1 finds the same place open.
class Mode0StartInTheScene : public DrivingLevel {};

TEST_F(Mode0StartInTheScene, OnlyMode0IsClosedBehindTheStart) {
  for (int level : {1, 123}) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
      ASSERT_NO_FATAL_FAILURE(loadLevel(mode, level));
      GameObject* lvl = GameManager::Instance->activeLevel().get();
      ASSERT_TRUE(lvl);
      GameObject* only = lvl->findChild("Mode0Only");
      GameObject* spawn = lvl->findChild("Spawn_Point");
      ASSERT_TRUE(only && spawn);
      EXPECT_EQ(only->activeInHierarchy(), mode == 0);
      // Look back along the road from just behind a car on the mode-0 spawn.
      Transform& t = spawn->transform();
      // Both points are in the spawn's own frame, 3 and 9 m behind it and half a metre up, so the
      // line reaches across the place of the road-end.
      Vec3 from = t.transformPoint(Vec3(0, 0.5f, -3.f)), to = t.transformPoint(Vec3(0, 0.5f, -9.f));
      LineHit hit;
      bool closed = Physics::lineCast(from, to, &hit);
      EXPECT_EQ(closed, mode == 0);
      if (closed) {
        GameObject* what = hit.object.get();
        ASSERT_TRUE(what);
        EXPECT_EQ(what->name(), "RoadEnd");
        EXPECT_FALSE(kHitTags.count(what->tag())) << what->tag();
      }
    }
  }
}

}  // namespace
}  // namespace tr::test
