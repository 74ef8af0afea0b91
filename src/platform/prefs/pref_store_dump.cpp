/*
 * Builds the listing in one string from the sorted copies that all() returns.
 */
#include "platform/prefs/pref_store_dump.h"

#include <string_view>

#include "platform/prefs/pref_store.h"

namespace tr {
namespace {
// Escaping the backslash too keeps the text unambiguous: a real tab becomes \t, while a backslash
// followed by the letter t becomes \\t.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}
}  // namespace

std::string formatPrefs(const PrefStore& store) {
  std::string out;
  for (const PrefEntry& e : store.all()) {
    appendEscaped(out, e.key);
    out += '\t';
    out += prefTypeName(e.type);
    out += '\t';
    if (e.type == PrefType::Int)
      out += std::to_string(e.intValue);
    else
      appendEscaped(out, e.stringValue);
    out += '\n';
  }
  return out;
}

}  // namespace tr
