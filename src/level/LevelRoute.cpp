/*
 * Converts the stored points to world space on each call, falling back to the main list when the
 * alternate one is empty.
 */
#include "level/LevelRoute.h"

#include "platform/core/game_object.h"

namespace tr {
TR_REGISTER(LevelRoute)

std::vector<Vec3> LevelRoute::worldRoute(bool alternate) const {
  const std::vector<Vec3>& src = alternate && !points1.empty() ? points1 : points;
  std::vector<Vec3> out;
  out.reserve(src.size());
  for (const Vec3& p : src) out.push_back(transform().transformPoint(p));
  return out;
}

}  // namespace tr
