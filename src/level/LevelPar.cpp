#include "level/LevelPar.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "level/generator/level_generator.h"
#include "state/modes.h"

namespace tr::par {
namespace {

// A little under the slowest pace of the autopilot's clean runs, measured
// with --check-levels over every level (route metres / seconds): at least
// 9.7 m/s in modes 0 and 1, 10.4 in mode 2, 10.7 in mode 3. A change of the
// roads or the car that slows the autopilot shows there as a level whose
// par is below its time.
constexpr float kPace[modes::kCount] = {9.f, 9.f, 9.5f, 9.5f};

const char* prefixOf(int mode) {
  switch (mode) {
    case 0:
    case 1: return "Mode1Level/";
    case 2: return "Mode2Layout/";
    case 3: return "Mode3Layout/";
    default: return nullptr;
  }
}

}  // namespace

float referencePace(int mode) { return modes::find(mode) ? kPace[mode] : 0.f; }

float routeMetres(int mode, int level) {
  const ModeInfo* info = modes::find(mode);
  const char* prefix = prefixOf(mode);
  if (!info || !prefix || level < 1 || level > info->levelCount) return 0;
  auto doc = generateLevelPrefab(prefix + std::to_string(level));
  if (!doc) return 0;
  const nlohmann::json& root = (*doc)["object"];
  if (!root.contains("components")) return 0;
  const nlohmann::json* route = nullptr;
  for (const auto& c : root["components"])
    if (c.value("type", "") == "LevelRoute") {
      // Mode 1 drives the longer approach when the level has one.
      if (mode == 1 && c.contains("points1") && !c["points1"].empty())
        route = &c["points1"];
      else if (c.contains("points"))
        route = &c["points"];
    }
  if (!route) return 0;
  float metres = 0;
  glm::vec3 prev{0};
  bool first = true;
  for (const auto& p : *route) {
    if (!p.is_array() || p.size() != 3) continue;
    glm::vec3 v(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    if (!first) metres += glm::length(v - prev);
    prev = v;
    first = false;
  }
  return metres;
}

int parSeconds(int mode, int level) {
  float pace = referencePace(mode);
  float metres = routeMetres(mode, level);
  if (pace <= 0 || metres <= 0) return 0;
  return int(std::ceil(metres / pace));
}

int stars(double seconds, int parSeconds) {
  if (parSeconds > 0 && seconds <= parSeconds) return 3;
  if (parSeconds > 0 && seconds <= 1.5 * parSeconds) return 2;
  return 1;
}

}  // namespace tr::par
