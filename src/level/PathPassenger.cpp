/*
 * Reads node positions by index, with a logged fallback.
 */
#include "level/PathPassenger.h"

#include <string>

#include "platform/core/game_object.h"

namespace tr {
TR_REGISTER(PathPassenger)

Vec3 PathPassenger::GetNodepos(int id) const {
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (id < 0 || size_t(id) >= nodes.size() || !nodes[size_t(id)]) {
    logError("no path node " + std::to_string(id) + " (the list holds " + std::to_string(nodes.size()) + ")");
    return transform().position();
  }
  return nodes[size_t(id)]->transform().position();
}

}  // namespace tr
