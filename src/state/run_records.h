// The stored records of a level's best run, shared by the level (which
// writes them at a finish) and the menu's level grid (which shows the
// stars): the composed keys "BestTime" + mode + "_" + level (whole ms) and
// "Stars" + mode + "_" + level (1..3), and how stars read on screen.
#pragma once
#include <string>

#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr::records {

inline std::string bestTimeKey(int mode, int level) {
  return Prefs::key(Prefs::key(keys::BestTime, mode) + "_", level);
}
inline std::string starsKey(int mode, int level) { return Prefs::key(Prefs::key(keys::Stars, mode) + "_", level); }

// "★★☆": `stars` of three filled.
inline std::string starText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

}  // namespace tr::records
