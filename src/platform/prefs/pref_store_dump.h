// Text listing of a preference store, as printed by the game's --print-prefs.
#pragma once
#include <string>

namespace tr {

class PrefStore;

// One line per key, sorted by key in byte order:
//   KEY<TAB>int|string<TAB>VALUE<LF>
// So that every entry stays on one line with exactly three fields, a
// backslash, tab, newline or carriage return inside KEY or VALUE is written
// as \\, \t, \n or \r. Other bytes are copied as they are.
std::string formatPrefs(const PrefStore& store);

}  // namespace tr
