// A list of path points for scene logic to read positions from; it does
// nothing of its own.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class PathPassenger : public Component {
 public:
  TR_COMPONENT(PathPassenger)

  std::vector<ObjectRef> nodes;

  // The world position of nodes[id]. An id outside the list or a node that
  // is gone gives this object's own position (and an error in the log).
  Vec3 GetNodepos(int id) const;

  static void reflect(TypeBuilder<PathPassenger>& t) { t.field("nodes", &PathPassenger::nodes); }
};

}  // namespace tr
