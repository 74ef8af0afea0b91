// Placeholder until the demo road is built.
#include <cstdio>

#include "app/app.h"

namespace tr {
int runDemo(Engine&, const CliOptions&) {
  std::fprintf(stderr, "tarmac-run: --demo is not available in this build\n");
  return 1;
}
}  // namespace tr
