// The plan of a generated road: a path of square cells on a grid (each cell
// one road tile), and what stands on it (obstacles, coin rows, boost pads,
// repaint pads, checkpoints). Pure data with the geometry helpers the
// planners and the document builder share; no engine objects.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tr {

// Grid directions; +z is "north". Yaw in degrees turns +z onto the direction.
enum class Heading { North = 0, East = 1, South = 2, West = 3 };
glm::ivec2 step(Heading h);
float yawDegrees(Heading h);
Heading headingBetween(glm::ivec2 from, glm::ivec2 to);

struct Run {
  Heading heading;
  int length;  // cells
};

// Something standing across part of a cell's road, measured sideways from
// the centre line (+ = right of the travel direction), in metres.
struct Obstacle {
  enum Kind { Barrier, Crate, Barrel, Cone } kind = Crate;
  int cell = 0;
  float left = 0, right = 0;  // lateral extent
  float along = 0;            // offset along the travel direction from the cell centre
};

struct CoinRow {
  int cell = 0;
  float lateral = 0;
  int coins = 3;
};

struct RoadPlan {
  float cellSize = 12;
  std::vector<glm::ivec2> cells;  // in driving order
  bool loop = false;              // the last cell joins the first
  int mainStart = 0;              // first cell of the mode-0 road (earlier cells: the longer approach)
  int finishCell = 0;             // where the finish line stands
  std::vector<Obstacle> obstacles;
  std::vector<CoinRow> coins;
  std::vector<int> boosts;       // cells with a boost pad
  std::vector<int> savepoints;   // cells with a repaint pad
  std::vector<int> checkpoints;  // cells with a checkpoint, in driving order
  std::vector<int> reserved;     // spawn cells: nothing is placed on them

  // Builds cells from a start cell and runs; false when the path crosses or
  // touches itself sideways (two road cells side by side that are not
  // neighbours on the path).
  bool addRuns(glm::ivec2 start, const std::vector<Run>& runs);
  // Appends `n` more cells straight on from the last one.
  void extendStraight(int n);

  int size() const { return int(cells.size()); }
  glm::ivec2 cellAt(int i) const;  // wraps for loops, clamps otherwise
  // Travel direction through cell i: towards the next cell (the last cell
  // keeps the direction it was entered with).
  Heading headingOut(int i) const;
  Heading headingIn(int i) const;
  bool isStraight(int i) const { return headingIn(i) == headingOut(i); }
  // A straight cell with straight neighbours: safe for obstacles.
  bool isMidStraight(int i) const;

  glm::vec3 centre(int i, float y = 0) const;
  glm::vec3 forward(int i) const;
  glm::vec3 right(int i) const;
  // A point of cell i: `lateral` metres right of the centre line, `along`
  // metres ahead of the centre.
  glm::vec3 point(int i, float lateral, float along, float y = 0) const;

  // The free corridor of a cell: the widest lateral gap not blocked by an
  // obstacle (its centre), if any obstacle stands on it.
  std::optional<float> gapCentre(int i) const;
  // Where the driving line crosses cell i, sideways: through the free
  // corridor of a cell with obstacles, and already there on the straight
  // cell before one, so a driver who follows the line is lined up for the
  // gap a cell ahead instead of swerving into it; the centre line elsewhere.
  float lineAt(int i) const;
  bool cellTaken(int i) const;  // reserved, or an obstacle, coin row, pad or checkpoint is on it
};

}  // namespace tr
