/*
 * Turns runs of headings into a list of grid cells and answers geometry questions about them.
 * addRuns checks the whole path before storing it; after that, headings come from the difference
 * between neighbouring cells, and centre, forward, right and point turn cells and headings into
 * world vectors. gapCentre and lineAt read the obstacles on each call, so their answers change as
 * obstacles are added.
 */
#include "level/generator/road_plan.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tr {

glm::ivec2 step(Heading h) {
  switch (h) {
    case Heading::North: return {0, 1};
    case Heading::East: return {1, 0};
    case Heading::South: return {0, -1};
    case Heading::West: return {-1, 0};
  }
  return {0, 1};
}

float yawDegrees(Heading h) { return 90.f * float(int(h)); }

Heading headingBetween(glm::ivec2 from, glm::ivec2 to) {
  glm::ivec2 d = to - from;
  if (d.x > 0) return Heading::East;
  if (d.x < 0) return Heading::West;
  if (d.y < 0) return Heading::South;
  return Heading::North;
}

bool RoadPlan::addRuns(glm::ivec2 start, const std::vector<Run>& runs) {
  // Works on a copy, so a rejected path leaves cells as they were. With cells already present the
  // path goes on from the last one and start is ignored.
  std::vector<glm::ivec2> out = cells;
  if (out.empty()) out.push_back(start);
  for (const Run& r : runs)
    for (int k = 0; k < r.length; ++k) out.push_back(out.back() + step(r.heading));
  // A closed circuit walks back onto its first cell; dropping that repeat keeps the duplicate
  // check below from rejecting it.
  if (loop && out.size() > 1 && out.back() == out.front()) out.pop_back();

  std::map<std::pair<int, int>, int> index;
  for (int i = 0; i < int(out.size()); ++i)
    if (!index.emplace(std::make_pair(out[i].x, out[i].y), i).second) return false;
  int n = int(out.size());
  for (int i = 0; i < n; ++i)
    for (Heading h : {Heading::North, Heading::East, Heading::South, Heading::West}) {
      glm::ivec2 nb = out[i] + step(h);
      auto it = index.find({nb.x, nb.y});
      if (it == index.end()) continue;
      int j = it->second;
      // Indices one apart touch by design, and on a loop so do 0 and n - 1; cells 2 and 5 side by
      // side fail.
      bool pathNeighbours = std::abs(i - j) == 1 || (loop && std::min(i, j) == 0 && std::max(i, j) == n - 1);
      if (!pathNeighbours) return false;
    }
  cells = std::move(out);
  return true;
}

void RoadPlan::extendStraight(int n) {
  if (cells.empty()) cells.push_back({0, 0});
  Heading h = cells.size() > 1 ? headingBetween(cells[cells.size() - 2], cells.back()) : Heading::North;
  for (int k = 0; k < n; ++k) cells.push_back(cells.back() + step(h));
}

glm::ivec2 RoadPlan::cellAt(int i) const {
  int n = size();
  if (n == 0) return {0, 0};
  // The second modulo handles negative indices: with n = 10, i = -1 gives -1, then 9.
  if (loop) return cells[size_t(((i % n) + n) % n)];
  return cells[size_t(std::clamp(i, 0, n - 1))];
}

Heading RoadPlan::headingOut(int i) const {
  if (!loop && i >= size() - 1) return headingIn(i);
  return headingBetween(cellAt(i), cellAt(i + 1));
}

Heading RoadPlan::headingIn(int i) const {
  // The first cell of an open road has no cell before it, so it borrows its exit heading and
  // counts as straight.
  if (!loop && i <= 0) return size() > 1 ? headingBetween(cellAt(0), cellAt(1)) : Heading::North;
  return headingBetween(cellAt(i - 1), cellAt(i));
}

bool RoadPlan::isMidStraight(int i) const {
  if (!loop && (i < 1 || i > size() - 2)) return false;
  return isStraight(i) && isStraight(i - 1) && isStraight(i + 1);
}

glm::vec3 RoadPlan::centre(int i, float y) const {
  glm::ivec2 c = cellAt(i);
  return {float(c.x) * cellSize, y, float(c.y) * cellSize};
}

glm::vec3 RoadPlan::forward(int i) const {
  glm::ivec2 s = step(headingOut(i));
  return {float(s.x), 0, float(s.y)};
}

glm::vec3 RoadPlan::right(int i) const {
  glm::vec3 f = forward(i);
  return {f.z, 0, -f.x};
}

glm::vec3 RoadPlan::point(int i, float lateral, float along, float y) const {
  return centre(i, y) + right(i) * lateral + forward(i) * along;
}

std::optional<float> RoadPlan::gapCentre(int i) const {
  std::vector<std::pair<float, float>> blocked;
  for (const Obstacle& o : obstacles)
    if (o.cell == i) blocked.emplace_back(o.left, o.right);
  if (blocked.empty()) return std::nullopt;
  std::sort(blocked.begin(), blocked.end());
  // With 12 m cells half is 5.6; one obstacle from 3 to 5.6 leaves a gap from -5.6 to 3, whose
  // centre is -1.3.
  float half = cellSize * 0.5f - 0.4f;
  float best = -1, bestCentre = 0, from = -half;
  for (auto& [l, r] : blocked) {
    if (l - from > best) {
      best = l - from;
      bestCentre = (l + from) * 0.5f;
    }
    // Keeps the furthest right edge so far, so an obstacle nested in a wider one cannot reopen
    // blocked road.
    from = std::max(from, r);
  }
  if (half - from > best) bestCentre = (half + from) * 0.5f;
  return bestCentre;
}

float RoadPlan::lineAt(int i) const {
  if (std::optional<float> g = gapCentre(i)) return *g;
  int next = loop ? (i + 1) % std::max(1, size()) : i + 1;
  if (next < size() && isStraight(i))
    if (std::optional<float> g = gapCentre(next)) return *g;
  return 0;
}

bool RoadPlan::cellTaken(int i) const {
  auto has = [i](const std::vector<int>& v) { return std::find(v.begin(), v.end(), i) != v.end(); };
  for (const Obstacle& o : obstacles)
    if (o.cell == i) return true;
  for (const CoinRow& c : coins)
    if (c.cell == i) return true;
  return has(reserved) || has(boosts) || has(savepoints) || has(checkpoints) || i == finishCell;
}

}  // namespace tr
