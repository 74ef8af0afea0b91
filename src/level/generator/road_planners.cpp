#include "level/generator/road_planners.h"

#include <algorithm>
#include <cmath>

#include "level/generator/level_rng.h"
#include "state/modes.h"

namespace tr {
namespace {

float difficulty(int level, int count) { return count <= 1 ? 0.f : float(std::clamp(level, 1, count) - 1) / float(count - 1); }

// Runs that wind northwards: north runs alternate with east or west runs,
// so the road never comes back on itself. Side runs lean back towards the
// middle when the road drifts far out.
std::vector<Run> windingRuns(LevelRng& rng, int cells, int maxRun, int maxSide) {
  std::vector<Run> runs;
  int total = 0, x = 0;
  bool north = true;
  while (total < cells) {
    Run r;
    if (north) {
      r = {Heading::North, rng.range(2, maxRun)};
    } else {
      int len = rng.range(2, maxSide);
      bool east = x > 5 ? false : x < -5 ? true : rng.chance(0.5f);
      r = {east ? Heading::East : Heading::West, len};
      x += east ? len : -len;
    }
    r.length = std::min(r.length, cells - total);
    if (r.length < 2) {  // never end on a one-cell run: lengthen the last one
      if (!runs.empty() && runs.back().heading == r.heading)
        runs.back().length += r.length;
      else
        r.length = 2;
    }
    if (r.length >= 1) runs.push_back(r);
    total += r.length;
    north = !north;
  }
  return runs;
}

// The mode-0 start: the cell of the path nearest to `want` (a cell index)
// where the spawn cell and the cells either side of it run straight, so the
// approach meets the start end-on (where mode 0 closes it off), never at a
// corner that would read as a junction, and the car has a straight ahead.
// The run that holds it is lengthened when it is too short for that.
int startOnAStraight(std::vector<Run>& runs, int want) {
  int before = 0;  // the cell before the run's first one (a corner, or cell 0)
  for (Run& r : runs) {
    if (want <= before + r.length) {
      int start = std::max(want, before + 2);
      r.length = std::max(r.length, start + 2 - before);
      return start;
    }
    before += r.length;
  }
  return want;
}

// What a person at the keys needs to take a row: the widest gap a row
// leaves, less the car's half width and a margin either side, is the band
// the car's centre must be in; moving its line sideways into that band
// takes straight road in sight first: a reaction time at speed, then about
// kRoomPerMetre metres per metre of sideways move (on/off steering keys).
// The line a driver holds comes from the last row's band, or from the
// centre line out of a corner (which a car leaves running a little wide).
constexpr float kCarHalfWidth = 0.9f;
constexpr float kBandMargin = 0.3f;
constexpr float kRoomBase = 14;
constexpr float kRoomPerMetre = 10;

struct Band {
  float lo = 0, hi = 0;
  float centre() const { return (lo + hi) * 0.5f; }
  // How far a line at `lateral` is from the band (0 inside it).
  float moveFrom(float lateral) const { return std::max({lo - lateral, lateral - hi, 0.f}); }
};

// The band the car's centre must be in to pass the obstacles `row`
// (all on one cell) through their widest gap.
Band passingBand(const std::vector<Obstacle>& row, float half) {
  std::vector<std::pair<float, float>> blocked;
  for (const Obstacle& o : row) blocked.emplace_back(o.left, o.right);
  std::sort(blocked.begin(), blocked.end());
  float from = -half;
  Band best{-half, -half};
  auto consider = [&](float lo, float hi) {
    if (hi - lo > best.hi - best.lo) best = {lo, hi};
  };
  for (auto& [l, r] : blocked) {
    consider(from, l);
    from = std::max(from, r);
  }
  consider(from, half);
  float m = kCarHalfWidth + kBandMargin;
  return {best.lo + m, best.hi - m};
}

void placeObstacles(RoadPlan& p, LevelRng& rng, int from, int to, float chance, float gapHalf, float d) {
  float half = roadHalfWidth(p), s = p.cellSize;
  int lastCell = -10;
  // Where the last row or corner exit stands along the road (metres from
  // the first cell's centre) and the line a driver holds from there.
  float lastAt = -1e9f, lastLine = 0;
  for (int c = from - 1; c >= 0 && c >= from - 3; --c)
    if (!p.isStraight(c)) {
      lastAt = float(c) * s + s * 0.5f;
      break;
    }
  for (int i = from; i <= to; ++i) {
    if (!p.isStraight(i)) {
      lastAt = float(i) * s + s * 0.5f;
      lastLine = 0;
      continue;
    }
    if (!p.isMidStraight(i) || p.cellTaken(i) || i - lastCell < 2 || !rng.chance(chance)) continue;
    // The corridor stays on the centre line on easy levels and moves to the
    // sides on harder ones.
    float shift = d > 0.35f && rng.chance(0.5f) ? (rng.chance(0.5f) ? -1.f : 1.f) * std::min(2.2f, half - gapHalf - 0.3f) : 0.f;
    int pattern = rng.range(0, d > 0.5f ? 3 : 2);
    float along = rng.range(-2.5f, 2.5f);
    Obstacle::Kind kind = Obstacle::Kind(rng.range(0, 3)), second = Obstacle::Kind(rng.range(0, 3));
    float side = rng.chance(0.5f) ? 1.f : -1.f;
    // The row as drawn, or failing the room a driver needs, the same row
    // with its corridor on the centre line; failing that, no row here.
    auto drawRow = [&](float shiftNow, int patternNow) {
      std::vector<Obstacle> row;
      auto add = [&](Obstacle::Kind k, float l, float r) {
        if (r - l >= 0.5f) row.push_back({k, i, l, r, along});
      };
      float gl = shiftNow - gapHalf, gr = shiftNow + gapHalf;
      switch (patternNow) {
        case 0: add(kind, gr, half); break;    // right side blocked
        case 1: add(kind, -half, gl); break;   // left side blocked
        case 2:                                // a gate: both sides
          add(kind, -half, gl);
          add(second, gr, half);
          break;
        default: {  // a block in the middle: pass on the wider side
          float c = -side * 1.6f;  // the block sits off-centre, the corridor on the other side
          add(kind, c - 1.4f, c + 1.4f);
          break;
        }
      }
      return row;
    };
    float at = float(i) * s + along;
    std::vector<Obstacle> row;
    for (auto [shiftNow, patternNow] : {std::pair{shift, pattern}, std::pair{0.f, pattern % 3}}) {
      std::vector<Obstacle> candidate = drawRow(shiftNow, patternNow);
      if (candidate.empty()) break;
      Band band = passingBand(candidate, half);
      if (at - lastAt >= kRoomBase + kRoomPerMetre * band.moveFrom(lastLine)) {
        row = std::move(candidate);
        break;
      }
    }
    if (row.empty()) continue;
    // The route leads through the middle of the widest gap.
    lastLine = passingBand(row, half).centre();
    lastAt = at;
    p.obstacles.insert(p.obstacles.end(), row.begin(), row.end());
    lastCell = i;
  }
}

void placeCoins(RoadPlan& p, LevelRng& rng, int from, int to, float chance, int minRows) {
  std::vector<int> free;
  for (int i = from; i <= to; ++i)
    if (p.isStraight(i) && !p.cellTaken(i)) free.push_back(i);
  int placed = 0;
  for (int i : free)
    if (rng.chance(chance)) {
      p.coins.push_back({i, 0.f, rng.range(3, 5)});
      ++placed;
    }
  for (size_t k = 0; placed < minRows && k < free.size(); k += std::max<size_t>(1, free.size() / size_t(minRows))) {
    int i = free[k];
    if (p.cellTaken(i)) continue;
    p.coins.push_back({i, 0.f, 3});
    ++placed;
  }
}

void placeBoosts(RoadPlan& p, LevelRng& rng, int from, int to, float chance) {
  for (int i = from; i <= to; ++i) {
    // a pad at the start of a long straight: at least 4 straight cells ahead
    bool longAhead = true;
    for (int k = 0; k < 4 && longAhead; ++k) longAhead = p.isStraight(i + k) && i + k < to;
    if (longAhead && p.isStraight(i - 1) && !p.cellTaken(i) && rng.chance(chance)) {
      p.boosts.push_back(i);
      i += 5;
    }
  }
}

void placeSavepoint(RoadPlan& p, int from, int to) {
  for (int i = (from + to) / 2; i <= to; ++i)
    if (p.isStraight(i) && !p.cellTaken(i)) {
      p.savepoints.push_back(i);
      return;
    }
}

}  // namespace

float roadHalfWidth(const RoadPlan& plan) { return plan.cellSize * 0.5f - 0.4f; }

RoadPlan planMode1Level(int level) {
  const int levels = modes::kTable[0].levelCount;
  level = std::clamp(level, 1, levels);
  float d = difficulty(level, levels);
  LevelRng rng(uint64_t(level) * 7919u + 17u);
  RoadPlan p;
  p.cellSize = 12;
  int approach = 5 + level / 25;
  int main = 10 + level / 7;
  // Runs get shorter (more corners) as levels get harder, but not so short
  // that no straight is left to hold an obstacle.
  int maxRun = int(std::lround(7 - 2 * d));
  int maxSide = int(std::lround(5 - 1 * d));
  // An approach that is too short to hold its runs is simply redrawn.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<Run> runs = windingRuns(rng, approach + main, maxRun, maxSide);
    int start = startOnAStraight(runs, approach);
    p.cells.clear();
    if (p.addRuns({0, 0}, runs)) {
      p.mainStart = start;
      break;
    }
  }
  if (p.cells.empty()) {
    p.addRuns({0, 0}, {{Heading::North, approach + main}});
    p.mainStart = approach;
  }
  p.finishCell = p.size() - 1;
  p.reserved = {0, p.mainStart};
  p.extendStraight(2);  // run-out past the finish line

  float gapHalf = 4.0f - 1.0f * d;
  placeObstacles(p, rng, p.mainStart + 2, p.finishCell - 2, 0.15f + 0.45f * d, gapHalf, d);
  placeObstacles(p, rng, 2, p.mainStart - 2, 0.3f + 0.45f * d, gapHalf, d);
  if (level >= 15) placeBoosts(p, rng, p.mainStart + 1, p.finishCell - 2, 0.35f);
  if (level % 3 == 0) placeSavepoint(p, p.mainStart + 1, p.finishCell - 2);
  placeCoins(p, rng, 2, p.finishCell - 1, 0.4f, 2);
  return p;
}

RoadPlan planCircuit(int level) {
  const int levels = modes::kTable[2].levelCount;
  level = std::clamp(level, 1, levels);
  float d = difficulty(level, levels);
  LevelRng rng(uint64_t(level) * 104729u + 5u);
  RoadPlan p;
  p.cellSize = 12;
  p.loop = true;
  int height = 4 + (level + 1) / 2;
  std::vector<Run> runs;
  if (level < 4) {
    int width = 4 + level / 2;
    runs = {{Heading::North, height}, {Heading::East, width}, {Heading::South, height}, {Heading::West, width}};
  } else {
    // A notch two cells deep in the top edge.
    int a = rng.range(2, 3), b = rng.range(2, 3), c = rng.range(2, 2 + level / 5);
    runs = {{Heading::North, height}, {Heading::East, a},      {Heading::South, 2},
            {Heading::East, b},       {Heading::North, 2},     {Heading::East, c},
            {Heading::South, height}, {Heading::West, a + b + c}};
  }
  p.addRuns({0, 0}, runs);
  // Start the list at (0, 1): the finish line stands there, the car starts one cell on.
  auto it = std::find(p.cells.begin(), p.cells.end(), glm::ivec2(0, 1));
  std::rotate(p.cells.begin(), it, p.cells.end());
  p.finishCell = 0;
  p.mainStart = 1;
  p.reserved = {1};

  int n = p.size();
  int count = 2 + level / 4;
  for (int k = 1; k <= count; ++k) {
    int want = 1 + (k * (n - 2)) / (count + 1);
    for (int i = want; i < n - 1; ++i)
      if (p.isStraight(i) && !p.cellTaken(i)) {
        p.checkpoints.push_back(i);
        break;
      }
  }
  placeObstacles(p, rng, 3, n - 2, 0.12f + 0.3f * d, 4.0f - 0.6f * d, d * 0.6f);
  if (level >= 3) placeBoosts(p, rng, 2, n - 3, 0.4f);
  placeCoins(p, rng, 2, n - 1, 0.45f, 3);
  return p;
}

RoadPlan planRace(int level) {
  const int levels = modes::kTable[3].levelCount;
  level = std::clamp(level, 1, levels);
  float d = difficulty(level, levels);
  LevelRng rng(uint64_t(level) * 15485863u + 11u);
  RoadPlan p;
  p.cellSize = 14;
  int cells = 14 + (level * 3) / 2;
  int maxRun = int(std::lround(8 - 3 * d));
  for (int attempt = 0; attempt < 8; ++attempt) {
    p.cells.clear();
    if (p.addRuns({0, 0}, windingRuns(rng, cells, maxRun, 4))) break;
  }
  if (p.cells.empty()) p.addRuns({0, 0}, {{Heading::North, cells}});
  p.mainStart = 0;
  p.finishCell = p.size() - 1;
  p.reserved = {0, 1};
  p.extendStraight(3);
  if (level >= 2) placeBoosts(p, rng, 1, p.finishCell - 2, 0.5f);
  placeCoins(p, rng, 2, p.finishCell - 1, 0.4f, 2);
  return p;
}

}  // namespace tr
