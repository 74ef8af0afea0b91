// Where the ghosts of best runs are kept: one file per mode and level,
// DATA/ghosts/MODE-LEVEL.ghost in the data directory of the preference
// store, written to a temporary file and renamed, so a kill leaves the old
// ghost or the new one. An engine whose preferences live in memory (tests,
// the benchmarks) keeps its ghosts in memory too.
//
// A file that cannot be a ghost of this level (truncated, damaged, another
// mode or level, an older level generator, not a ghost at all) is renamed
// to FILE.bad with one warning, and the level plays without a ghost.
#pragma once
#include <optional>
#include <string>

#include "level/GhostRun.h"

namespace tr {

class GhostShelf {
 public:
  // The shelf of the current engine.
  static GhostShelf forCurrentEngine();

  // DATA/ghosts, or empty when ghosts live in memory.
  const std::string& dir() const { return dir_; }
  std::string pathOf(int mode, int level) const;

  // The ghost of that level for the running level generator, if one is kept.
  std::optional<GhostRun> load(int mode, int level) const;
  // Replaces the level's ghost; false (logged) when it cannot be written.
  bool save(const GhostRun& run) const;
  // Drops the level's ghost (a best run too long to keep one).
  void remove(int mode, int level) const;

  // Whether `bytes` are a ghost of that level for the running generator;
  // *why says what is wrong otherwise.
  static bool check(std::string_view bytes, int mode, int level, GhostRun& out, std::string* why);

 private:
  std::string dir_;
};

}  // namespace tr
