/*
 * Forwards static calls to the preference store of the current engine, looked up anew on each
 * call, and adds saturating arithmetic and numbered keys.
 */
#include "platform/prefs/prefs.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace tr {

int32_t Prefs::getInt(std::string_view key, int32_t def) { return Engine::current()->prefs().getInt(key, def); }
void Prefs::setInt(std::string_view key, int32_t v) { Engine::current()->prefs().setInt(key, v); }
std::string Prefs::getString(std::string_view key, std::string_view def) {
  return Engine::current()->prefs().getString(key, def);
}
void Prefs::setString(std::string_view key, std::string_view v) { Engine::current()->prefs().setString(key, v); }

int32_t Prefs::saturatingAdd(int32_t value, int64_t delta) {
  // Clamping delta first keeps the 64-bit sum from overflowing. For value 100 and delta INT64_MAX
  // the sum is 2147483747, which the next line cuts to 2147483647.
  int64_t sum = int64_t(value) + std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX);
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// An absent key, or one holding a string, counts as 0 here, and setInt() then stores an int.
int32_t Prefs::addInt(std::string_view key, int32_t delta) {
  // A balance stops at the 32-bit limits: a rich player never wraps to poor.
  int32_t v = saturatingAdd(getInt(key), delta);
  setInt(key, v);
  return v;
}

std::string Prefs::key(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

}  // namespace tr
