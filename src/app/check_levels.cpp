// Placeholder until the level checker is built.
#include <cstdio>

#include "app/app.h"

namespace tr {
int runCheckLevels(Engine&, const CliOptions&) {
  std::fprintf(stderr, "tarmac-run: --check-levels is not available in this build\n");
  return 1;
}
}  // namespace tr
