/*
 * Turns a prefab name such as "Mode2Layout/3" into a generated level document. Registration hands
 * the library one callback per prefix, and that callback parses the full name again to pick the
 * builder.
 */
#include "level/generator/level_generator.h"

#include <charconv>
#include <string>

#include "level/generator/level_documents.h"
#include "platform/core/prefab_library.h"

namespace tr {
namespace {

constexpr std::string_view kMode1 = "Mode1Level/";
constexpr std::string_view kMode2 = "Mode2Layout/";
constexpr std::string_view kMode3 = "Mode3Layout/";

// The number after the prefix, if it is a plain decimal in 1..max.
std::optional<int> number(std::string_view name, std::string_view prefix, int max) {
  if (!name.starts_with(prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  int n = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be digits: "12x" stops early and fails. A leading zero is refused so that
  // each level has one name; the empty check comes first because digits[0] needs a character.
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || digits[0] == '0') return std::nullopt;
  // from_chars accepts a minus sign, so negative numbers are dropped here.
  if (n < 1 || n > max) return std::nullopt;
  return n;
}

}  // namespace

std::optional<nlohmann::json> generateLevelPrefab(std::string_view name) {
  if (auto n = number(name, kMode1, kMode1LevelCount)) return mode1LevelDocument(*n);
  if (auto n = number(name, kMode2, kMode2LayoutCount)) return circuitLayoutDocument(*n);
  if (auto n = number(name, kMode3, kMode3LayoutCount)) return raceLayoutDocument(*n);
  return std::nullopt;
}

void registerLevelGenerator() {
  PrefabLibrary* lib = PrefabLibrary::current();
  if (!lib) return;
  for (std::string_view prefix : {kMode1, kMode2, kMode3})
    if (!lib->hasGenerator(prefix)) lib->addGenerator(std::string(prefix), [](std::string_view n) { return generateLevelPrefab(n); });
}

}  // namespace tr
