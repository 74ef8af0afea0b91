// Game-side access to the engine's preference store: read at the moment
// of use, written back at once. Absent integers read 0 and absent strings
// read empty unless the reader passes its own default.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tr {

class Prefs {
 public:
  static int32_t getInt(std::string_view key, int32_t def = 0);
  static void setInt(std::string_view key, int32_t value);
  static std::string getString(std::string_view key, std::string_view def = "");
  static void setString(std::string_view key, std::string_view value);
  // Read-modify-write of a counter or balance, in one step; the result
  // stops at INT32_MIN / INT32_MAX instead of wrapping.
  static int32_t addInt(std::string_view key, int32_t delta);
  // value + delta, held within the 32-bit range.
  static int32_t saturatingAdd(int32_t value, int64_t delta);
  // "Prefix" + number in plain decimal ("LevelPassed2", "Car12").
  static std::string key(std::string_view prefix, int number);
};

}  // namespace tr
