// One preference as the store hands it out: a key with either a 32-bit
// signed int or a string. Shared by the store and its SQLite back end.
#pragma once
#include <cstdint>
#include <string>

namespace tr {

enum class PrefType { Int, String };

struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int32_t intValue = 0;     // meaningful when type == Int, else 0
  std::string stringValue;  // meaningful when type == String, else empty
};

const char* prefTypeName(PrefType type);  // "int" or "string"

}  // namespace tr
