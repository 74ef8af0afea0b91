#include "platform/core/instance_reset.h"

#include <vector>

namespace tr {

namespace {
// The list of reset functions is filled during static initialisation and
// never changes afterwards; it holds no game state of its own.
std::vector<InstanceReset::Fn>& resets() {
  static std::vector<InstanceReset::Fn> list;
  return list;
}
}  // namespace

InstanceReset::InstanceReset(Fn fn) {
  if (fn) resets().push_back(fn);
}

void InstanceReset::runAll() {
  for (Fn fn : resets()) fn();
}

int InstanceReset::count() { return int(resets().size()); }

}  // namespace tr
