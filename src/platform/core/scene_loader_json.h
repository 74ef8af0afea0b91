// Reading asset JSON text (scenes, prefabs, build.json, materials, skies):
// a parse that never throws, refuses nesting past a sane depth before any
// recursive code sees the document, and names the object and field where a
// bad value sits ("number overflow parsing '1e400'" alone names nothing).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tr {

// Containers (objects and arrays) nested deeper than this are refused. Our
// deepest scene nests 18; a modder's copy gets plenty of room.
inline constexpr int kMaxAssetJsonDepth = 256;

// Parses `text` read from `file`. On failure returns false with a one-line
// message: "'file', object 'A/B', field 'components[1].speed': what (line L,
// column C)"; objects are named as the scene loader names them.
bool parseAssetJson(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error);

// An object or field path for a message, cut to its first and last few
// levels ("A/B/C/D/... 120 levels .../W/X/Y/Z") or, failing that, to its
// first and last 120 bytes, so a file nested thousands deep, or with
// runaway names, still gets one readable line.
std::string cutPathForMessage(const std::string& path, char separator);

}  // namespace tr
