#include "platform/prefs/prefs.h"

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace tr {

int32_t Prefs::getInt(std::string_view key, int32_t def) { return Engine::current()->prefs().getInt(key, def); }
void Prefs::setInt(std::string_view key, int32_t v) { Engine::current()->prefs().setInt(key, v); }
std::string Prefs::getString(std::string_view key, std::string_view def) {
  return Engine::current()->prefs().getString(key, def);
}
void Prefs::setString(std::string_view key, std::string_view v) { Engine::current()->prefs().setString(key, v); }

int32_t Prefs::addInt(std::string_view key, int32_t delta) {
  // Wraps like the 32-bit integer it is rather than overflowing.
  int32_t v = int32_t(uint32_t(getInt(key)) + uint32_t(delta));
  setInt(key, v);
  return v;
}

std::string Prefs::key(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

}  // namespace tr
