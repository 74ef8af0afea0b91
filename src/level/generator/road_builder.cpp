#include "level/generator/road_builder.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "level/generator/road_planners.h"

namespace tr {

using doc::Json;

namespace {
// Low enough for the chassis (about 0.5 m above the road) to clear and the
// wheels to climb, from the road and from the grass, high enough to see.
constexpr float kKerbHeight = 0.25f;
// The grass beside the road: a little below the road, so a car climbs back
// over a kerb from it as easily as off the road.
constexpr float kGroundLevel = -0.1f;
constexpr float kKerbThickness = 0.4f;
constexpr float kTileThickness = 0.5f;

glm::vec3 stepVec(Heading h) {
  glm::ivec2 s = step(h);
  return {float(s.x), 0, float(s.y)};
}

Heading opposite(Heading h) { return Heading((int(h) + 2) % 4); }

std::string obstacleMaterial(Obstacle::Kind k) {
  switch (k) {
    case Obstacle::Barrier: return "barrier";
    case Obstacle::Crate: return "crate";
    case Obstacle::Barrel: return "barrel";
    case Obstacle::Cone: return "cone";
  }
  return "obstacle";
}

// A trigger-and-arch gate across the road (finish line, checkpoint).
Json gate(const RoadPlan& p, int cell, const std::string& name, const std::string& tag, const std::string& postMat,
          const std::string& bannerMat) {
  float s = p.cellSize;
  Json g = doc::object(name, p.centre(cell), yawDegrees(p.headingOut(cell)));
  if (!tag.empty()) g["tag"] = tag;
  doc::addComponent(g, doc::boxCollider({s - 0.8f, 3, 2}, {0, 1.5f, 0}, true));
  float px = s * 0.5f + 0.7f;
  doc::addChild(g, doc::visualBox("PostL", {-px, 2.6f, 0}, {0.5f, 5.2f, 0.5f}, postMat));
  doc::addChild(g, doc::visualBox("PostR", {px, 2.6f, 0}, {0.5f, 5.2f, 0.5f}, postMat));
  doc::addChild(g, doc::visualBox("Banner", {0, 5.0f, 0}, {2 * px + 0.5f, 1.0f, 0.3f}, bannerMat));
  return g;
}

// A kerb along the `side` edge of cell i.
Json kerb(const RoadPlan& p, int i, Heading side) {
  float s = p.cellSize, half = s * 0.5f;
  glm::vec3 out = stepVec(side);
  glm::vec3 pos = p.centre(i, kKerbHeight * 0.5f) + out * (half - kKerbThickness * 0.5f);
  glm::vec3 size = side == Heading::North || side == Heading::South ? glm::vec3(s, kKerbHeight, kKerbThickness)
                                                                    : glm::vec3(kKerbThickness, kKerbHeight, s);
  Json k = doc::object("Kerb", pos);
  doc::addComponent(k, doc::boxRenderer(size, i % 2 ? "kerb_white" : "kerb_red"));
  doc::addComponent(k, doc::boxCollider(size));
  return k;
}

}  // namespace

bool turnsRight(const RoadPlan& p, int cell) { return int(p.headingOut(cell)) == (int(p.headingIn(cell)) + 1) % 4; }

Json buildRoadEnd(const RoadPlan& p, int cell, Heading side, const std::string& name) {
  float s = p.cellSize;
  glm::vec3 at = p.centre(cell) + stepVec(side) * (s * 0.5f + 0.25f);
  Json end = doc::object(name, at, yawDegrees(side));
  // Solid, and untagged on purpose: driving into the end of the road stops
  // the car but is no hit.
  doc::addComponent(end, doc::boxCollider({s, 1.6f, 0.3f}, {0, 0.8f, 0}));
  // The white board on its posts is one mesh, the red stripes another.
  auto part = [](glm::vec3 size, glm::vec3 centre) { return Json{{"size", doc::vec(size)}, {"center", doc::vec(centre)}}; };
  float width = s - 0.6f, px = s * 0.5f - 0.4f;
  doc::addComponent(end, doc::renderer({{"shape", "boxes"},
                                        {"parts", Json::array({part({width, 0.7f, 0.1f}, {0, 1.0f, 0}),
                                                               part({0.2f, 1.5f, 0.2f}, {-px, 0.65f, 0}),
                                                               part({0.2f, 1.5f, 0.2f}, {px, 0.65f, 0})})}},
                                       "road_end"));
  Json stripes = Json::array();
  int count = int(width / 1.2f);
  for (int k = 0; k < count; ++k)
    stripes.push_back(part({0.55f, 0.72f, 0.14f}, {-width * 0.5f + (float(k) + 0.5f) * width / float(count), 0, 0}));
  Json st = doc::object("Stripes", {0, 1.0f, 0});
  doc::addComponent(st, doc::renderer({{"shape", "boxes"}, {"parts", stripes}}, "road_end_stripe"));
  doc::addChild(end, std::move(st));
  return end;
}

Json buildChevrons(const RoadPlan& p) {
  Json group = doc::object("Chevrons", {0, 0, 0});
  group["children"] = Json::array();
  float half = p.cellSize * 0.5f;
  for (int i = 0; i < p.size(); ++i) {
    if ((!p.loop && (i == 0 || i == p.size() - 1)) || p.isStraight(i)) continue;
    Heading in = p.headingIn(i);
    // Beyond the kerb straight ahead of a driver coming in, with room
    // between for a car that ran wide to climb the kerb and turn; the
    // board's arrows point along its +x, so a left turn turns the board round.
    // It stands on the grass and gives way (a light body, see the prop): a
    // car that runs wide knocks it over and steers on.
    glm::vec3 at = p.centre(i, kGroundLevel) + stepVec(in) * (half + 3.0f);
    Json board = doc::object("ChevronBoard", at, yawDegrees(in) + (turnsRight(p, i) ? 0.f : 180.f));
    board["prefab"] = "props/ChevronBoard";
    doc::addChild(group, std::move(board));
  }
  return group;
}

Json buildMode0Start(const RoadPlan& p) {
  Json only = doc::object("Mode0Only", {0, 0, 0});
  only["active"] = false;
  Heading back = opposite(p.headingIn(p.mainStart));
  doc::addChild(only, kerb(p, p.mainStart, back));
  doc::addChild(only, buildRoadEnd(p, p.mainStart, back, "RoadEnd"));
  return only;
}

RoadTheme themeFor(int level) {
  static const RoadTheme themes[] = {
      {"ground", "tree_leaf"}, {"ground_sand", "tree_dry"}, {"ground_snow", "tree_pine"},
      {"ground_autumn", "tree_autumn"}, {"ground_meadow", "tree_leaf"}};
  return themes[((std::max(level, 1) - 1) / 10) % 5];
}

Json buildRoad(const RoadPlan& p) {
  Json road = doc::object("Road", {0, 0, 0});
  float s = p.cellSize;
  int n = p.size();
  for (int i = 0; i < n; ++i) {
    glm::ivec2 c = p.cellAt(i);
    Json tile = doc::object("Tile", p.centre(i, -kTileThickness * 0.5f));
    doc::addComponent(tile, doc::boxRenderer({s, kTileThickness, s}, (c.x + c.y) % 2 ? "road_alt" : "road"));
    doc::addComponent(tile, doc::boxCollider({s, kTileThickness, s}));
    if (p.isStraight(i)) {
      float yaw = yawDegrees(p.headingOut(i));
      doc::addChild(tile, doc::visualBox("Dash", {0, kTileThickness * 0.5f + 0.01f, 0}, {0.25f, 0.02f, s * 0.4f},
                                         "road_line", yaw));
    }
    doc::addChild(road, std::move(tile));

    // Kerbs on every side that does not lead on along the road.
    std::set<int> open;
    if (p.loop || i > 0) open.insert(int(opposite(p.headingIn(i))));
    if (p.loop || i < n - 1) open.insert(int(p.headingOut(i)));
    for (Heading side : {Heading::North, Heading::East, Heading::South, Heading::West})
      if (!open.count(int(side))) doc::addChild(road, kerb(p, i, side));
  }
  // Both ends of an open road are closed off where the road stops.
  if (!p.loop && n > 1) {
    doc::addChild(road, buildRoadEnd(p, 0, opposite(p.headingOut(0)), "RoadEnd"));
    doc::addChild(road, buildRoadEnd(p, n - 1, p.headingIn(n - 1), "RoadEnd"));
  }
  return road;
}

Json buildObstacles(const RoadPlan& p) {
  Json group = doc::object("Obstacles", {0, 0, 0});
  group["children"] = Json::array();
  for (const Obstacle& o : p.obstacles) {
    float yaw = yawDegrees(p.headingOut(o.cell));
    float width = o.right - o.left;
    // One obstacle: renderer and solid collider on the object itself (the
    // second hit paints its material).
    auto place = [&](const std::string& name, const std::string& tag, float lateral, glm::vec3 size, Json mesh) {
      Json ob = doc::object(name, p.point(o.cell, lateral, o.along, size.y * 0.5f), yaw);
      ob["tag"] = tag;
      doc::addComponent(ob, doc::renderer(std::move(mesh), obstacleMaterial(o.kind)));
      doc::addComponent(ob, doc::boxCollider(size));
      return ob;
    };
    switch (o.kind) {
      case Obstacle::Barrier: {
        glm::vec3 size(width, 1.1f, 0.5f);
        Json b = place("Barrier", "Barrier", (o.left + o.right) * 0.5f, size, doc::boxMesh(size));
        // Red and white bands of about 0.6 m, red at both ends, so it reads
        // as a barrier from afar; the failing hit paints the white body red.
        int bands = std::max(3, int(width / 0.6f)) | 1;
        float band = width / float(bands);
        for (int k = 0; k < bands; k += 2)
          doc::addChild(b, doc::visualBox("Stripe", {(float(k) + 0.5f) * band - width * 0.5f, 0, 0},
                                          {band, 1.12f, 0.52f}, "barrier_stripe"));
        doc::addChild(group, std::move(b));
        break;
      }
      // A row of crates, barrels or cones is one obstacle: one object with
      // one collider across the row, so a car that crashes into two pieces
      // at once takes one hit, not two.
      case Obstacle::Crate: {
        int count = std::max(1, int(width / 1.5f));
        float sz = std::min(1.4f, width / float(count) - 0.05f);
        float centre = (o.left + o.right) * 0.5f;
        Json parts = Json::array();
        for (int k = 0; k < count; ++k) {
          float lat = o.left + (float(k) + 0.5f) * width / float(count) - centre;
          parts.push_back({{"size", doc::vec({sz, sz, sz})}, {"center", doc::vec({lat, 0, 0})}});
        }
        glm::vec3 row(width - (width / float(count) - sz), sz, sz);
        doc::addChild(group, place("Crates", "obsticle", centre, row, {{"shape", "boxes"}, {"parts", parts}}));
        break;
      }
      case Obstacle::Barrel:
      case Obstacle::Cone: {
        bool cone = o.kind == Obstacle::Cone;
        float spacing = cone ? 0.9f : 1.1f;
        float radius = cone ? 0.3f : 0.45f, height = cone ? 0.8f : 1.1f;
        int count = std::max(1, int(width / spacing));
        float step = width / float(count);
        // The row object is the first piece (its renderer is what a failing
        // hit paints); the collider reaches over the whole row.
        float first = o.left + 0.5f * step;
        glm::vec3 row(step * float(count - 1) + radius * 2, height, radius * 2);
        Json ob = place(cone ? "Cones" : "Barrels", "obsticle", first, row, doc::cylinderMesh(radius, height));
        ob["components"].back()["center"] = doc::vec({step * float(count - 1) * 0.5f, 0, 0});
        for (int k = 1; k < count; ++k) {
          Json piece = doc::object(cone ? "Cone" : "Barrel", {step * float(k), 0, 0});
          doc::addComponent(piece, doc::renderer(doc::cylinderMesh(radius, height), obstacleMaterial(o.kind)));
          doc::addChild(ob, std::move(piece));
        }
        doc::addChild(group, std::move(ob));
        break;
      }
    }
  }
  return group;
}

std::vector<Json> buildCoinGroups(const RoadPlan& p) {
  std::vector<Json> out;
  int k = 0;
  for (const CoinRow& row : p.coins) {
    float spacing = 2.2f;
    float lateral = row.lateral + p.lineAt(row.cell);
    Json g = doc::object("dollar_" + std::to_string(++k), p.point(row.cell, lateral, 0), yawDegrees(p.headingOut(row.cell)));
    g["tag"] = "Coins";
    doc::addComponent(g, doc::boxCollider({2.6f, 2.2f, float(row.coins) * spacing}, {0, 1.1f, 0}, true));
    for (int c = 0; c < row.coins; ++c) {
      Json coin = doc::object("Coin", {0, 1.1f, (float(c) - float(row.coins - 1) * 0.5f) * spacing});
      coin["rotation"] = Json::array({90, 0, 0});
      doc::addComponent(coin, doc::renderer(doc::cylinderMesh(0.5f, 0.16f), "coin"));
      doc::addComponent(coin, {{"type", "SphereCollider"}, {"radius", 0.6}, {"isTrigger", true}});
      doc::addChild(g, std::move(coin));
    }
    out.push_back(std::move(g));
  }
  return out;
}

Json buildPads(const RoadPlan& p) {
  Json pads = doc::object("Pads", {0, 0, 0});
  pads["children"] = Json::array();
  float s = p.cellSize;
  for (int cell : p.boosts) {
    Json b = doc::object("BoostZone", p.centre(cell), yawDegrees(p.headingOut(cell)));
    b["tag"] = "lerpcamtrue";
    doc::addComponent(b, doc::boxCollider({s - 2, 1.6f, s - 1}, {0, 0.8f, 0}, true));
    for (int k = 0; k < 3; ++k) {
      float z = (float(k) - 1) * s * 0.28f;
      doc::addChild(b, doc::visualBox("ArrowL", {-0.9f, 0.02f, z}, {0.5f, 0.04f, 2.6f}, "boost", -40));
      doc::addChild(b, doc::visualBox("ArrowR", {0.9f, 0.02f, z}, {0.5f, 0.04f, 2.6f}, "boost", 40));
    }
    doc::addChild(pads, std::move(b));
  }
  for (int cell : p.savepoints) {
    Json sp = doc::object("RepaintPoint", p.centre(cell), yawDegrees(p.headingOut(cell)));
    sp["tag"] = "Savepoint";
    doc::addComponent(sp, doc::boxCollider({s - 2, 2.5f, 3}, {0, 1.25f, 0}, true));
    doc::addChild(sp, doc::visualBox("Pad", {0, 0.02f, 0}, {s - 3, 0.04f, 3}, "savepoint"));
    float px = s * 0.5f + 0.7f;
    doc::addChild(sp, doc::visualBox("PostL", {-px, 2, 0}, {0.4f, 4, 0.4f}, "savepoint"));
    doc::addChild(sp, doc::visualBox("PostR", {px, 2, 0}, {0.4f, 4, 0.4f}, "savepoint"));
    doc::addChild(sp, doc::visualBox("Top", {0, 4, 0}, {2 * px + 0.4f, 0.4f, 0.4f}, "savepoint"));
    doc::addChild(pads, std::move(sp));
  }
  return pads;
}

Json buildFinish(const RoadPlan& p, const std::string& name, const std::string& tag, bool active) {
  Json f = gate(p, p.finishCell, name, tag, "finish_gate", "finish_b");
  if (!active) f["active"] = false;
  float s = p.cellSize;
  int squares = int(s / 1.5f);
  float w = (s - 0.8f) / float(squares);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < squares; ++k) {
      float x = -(s - 0.8f) * 0.5f + (float(k) + 0.5f) * w;
      doc::addChild(f, doc::visualBox("Check", {x, 0.02f, (float(row) - 0.5f) * w}, {w, 0.03f, w},
                                      (k + row) % 2 ? "finish_b" : "finish_a"));
    }
  for (int k = 0; k < 6; ++k) {
    float x = (float(k) - 2.5f) * (s + 1.4f) / 6.f;
    doc::addChild(f, doc::visualBox("Flag", {x, 5.0f, -0.17f}, {(s + 1.4f) / 12.f, 0.9f, 0.05f}, k % 2 ? "finish_a" : "finish_b"));
  }
  return f;
}

Json buildCheckpoint(const RoadPlan& p, int cell, const std::string& name, const std::string& selfPath,
                     const std::string& revealPath, bool active) {
  Json c = gate(p, cell, name, "", "checkpoint", "checkpoint");
  if (!active) c["active"] = false;
  doc::addComponent(c, {{"type", "PointsActive"}, {"Point1", "@" + selfPath}, {"FinishPoint", "@" + revealPath}});
  doc::addChild(c, doc::visualBox("Line", {0, 0.02f, 0}, {p.cellSize - 0.8f, 0.03f, 0.6f}, "checkpoint"));
  return c;
}

Json buildScenery(const RoadPlan& p, LevelRng& rng, const RoadTheme& theme) {
  Json scenery = doc::object("Scenery", {0, 0, 0});
  std::set<std::pair<int, int>> road;
  glm::ivec2 lo(1 << 20), hi(-(1 << 20));
  for (const glm::ivec2& c : p.cells) {
    road.insert({c.x, c.y});
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  float s = p.cellSize;
  glm::vec3 mid((float(lo.x + hi.x) * 0.5f) * s, kGroundLevel, (float(lo.y + hi.y) * 0.5f) * s);
  glm::vec2 size((float(hi.x - lo.x) + 9) * s, (float(hi.y - lo.y) + 9) * s);
  // The grass picture is solid to its edges, so a car that leaves the road
  // drives on what it sees: the picture is a grid of cell-sized squares and
  // collides as that grid (a height field, cheap to build and to query,
  // where one very large box would let wheel rays miss).
  const int cellsX = hi.x - lo.x + 9, cellsZ = hi.y - lo.y + 9;
  Json ground = doc::object("Ground", mid);
  doc::addComponent(ground, doc::renderer({{"shape", "plane"},
                                           {"size", Json::array({size.x, size.y})},
                                           {"subdiv", Json::array({cellsX, cellsZ})}},
                                          theme.ground));
  doc::addComponent(ground, Json{{"type", "MeshCollider"}});
  doc::addChild(scenery, std::move(ground));

  // No tree or building on the grass where a chevron board or a road-end
  // stands, nor where a car that runs wide at a corner arrives: the run-off
  // beyond the corner's outer side (straight on for two cells, the cells
  // either side of that first one and the next one the way out, where a
  // car that ran wide turns back along the road, and the grass beside the
  // corner opposite the way out), and past each open end.
  std::set<std::pair<int, int>> used;
  auto keep = [&](glm::ivec2 c) { used.insert({c.x, c.y}); };
  for (int i = 0; i < p.size(); ++i) {
    if (p.isStraight(i)) continue;
    glm::ivec2 c = p.cellAt(i), ahead = step(p.headingIn(i)), out = step(p.headingOut(i));
    for (glm::ivec2 off : {ahead, ahead * 2, ahead + out, ahead + out * 2, ahead - out, -out}) keep(c + off);
  }
  if (!p.loop && p.size() > 1) {
    keep(p.cellAt(0) - step(p.headingOut(0)));
    keep(p.cellAt(p.size() - 1) + step(p.headingIn(p.size() - 1)));
  }
  int props = 0, maxProps = 16 + p.size() / 3;
  for (const glm::ivec2& c : p.cells)
    for (int dx = -2; dx <= 2; ++dx)
      for (int dz = -2; dz <= 2; ++dz) {
        std::pair<int, int> k{c.x + dx, c.y + dz};
        if (road.count(k) || used.count(k) || props >= maxProps || !rng.chance(0.12f)) continue;
        used.insert(k);
        ++props;
        glm::vec3 centre(float(k.first) * s, 0, float(k.second) * s);
        glm::vec3 jitter(rng.range(-s * 0.3f, s * 0.3f), 0, rng.range(-s * 0.3f, s * 0.3f));
        // Scenery is solid, so it stays inside its own cell, clear of the
        // road's edge by a metre or more.
        auto within = [&](float halfSize) {
          float room = std::max(0.f, s * 0.5f - halfSize - 1.f);
          return centre + glm::clamp(jitter, glm::vec3(-room, 0, -room), glm::vec3(room, 0, room));
        };
        if (rng.chance(0.7f)) {
          float h = rng.range(2.5f, 4.5f);
          Json tree = doc::object("Tree", within(0.3f));
          Json trunk = doc::object("Trunk", {0, h * 0.5f, 0});
          doc::addComponent(trunk, doc::renderer(doc::cylinderMesh(0.3f, h), "tree_trunk"));
          doc::addComponent(trunk, doc::boxCollider({0.6f, h, 0.6f}, glm::vec3(0), false));
          doc::addChild(tree, std::move(trunk));
          float r = rng.range(2.6f, 4.0f);
          Json crown = doc::object("Crown", {0, h + r * 0.35f, 0});
          doc::addComponent(crown, doc::renderer({{"shape", "sphere"}, {"radius", double(r) * 0.5}}, theme.scenery));
          doc::addChild(tree, std::move(crown));
          doc::addChild(scenery, std::move(tree));
        } else {
          float h = rng.range(5, 16), w = rng.range(5, 8);
          Json b = doc::visualBox("Building", within(w * 0.5f) + glm::vec3(0, h * 0.5f, 0), {w, h, w}, rng.chance(0.5f) ? "building" : "building_b");
          doc::addComponent(b, doc::boxCollider({w, h, w}, glm::vec3(0), false));
          doc::addChild(b, doc::visualBox("Roof", {0, h * 0.5f + 0.25f, 0}, {w + 0.4f, 0.5f, w + 0.4f}, "roof"));
          doc::addChild(scenery, std::move(b));
        }
      }
  return scenery;
}

Json spawnPoint(const RoadPlan& p, const std::string& name, int cell) {
  return doc::object(name, p.centre(cell, 0.3f), yawDegrees(p.headingOut(cell)));
}

std::vector<glm::vec3> routePoints(const RoadPlan& p, int from, int to, int beyond) {
  std::vector<glm::vec3> pts;
  int n = std::max(1, p.size());
  int last = p.loop ? (to < from ? to + n : to) + beyond : std::min(to + beyond, n - 1);
  for (int i = from; i <= last; ++i) pts.push_back(p.point(i, p.lineAt(i % n), 0, 0.5f));
  return pts;
}

Json routeJson(const std::vector<glm::vec3>& points) {
  Json a = Json::array();
  for (const glm::vec3& v : points) a.push_back(doc::vec(v));
  return a;
}

}  // namespace tr
