// Registers the generated level content with the prefab library: the names
// "Mode1Level/<n>", "Mode2Layout/<n>" and "Mode3Layout/<n>" are built in
// code the first time they are used (see level_documents.h).
#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tr {

// The version of the generated roads. Anything kept from a level's play that
// depends on where its roads lie (the ghost of the best run) names this
// version and is dropped when it differs: raise it with every change that
// moves a road, a spawn point or a finish.
inline constexpr unsigned kLevelGeneratorVersion = 2;

// Adds the generators to the current prefab library unless they are there
// already. The level scene's components call it before they use a level.
void registerLevelGenerator();

// The document for a generated name, or nothing for a name outside the
// generated sets ("Mode1Level/0", "Mode2Layout/13", "Mode1Level/x").
std::optional<nlohmann::json> generateLevelPrefab(std::string_view name);

}  // namespace tr
