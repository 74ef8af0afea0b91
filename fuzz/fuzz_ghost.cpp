// Fuzz target: the ghost file of a best run, as the level reads it (the
// reader, then the checks against the level being played), and the format's
// round trip: a file it accepts must write back to one it reads again as
// the same run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "level/GhostRun.h"
#include "level/generator/level_generator.h"
#include "level/GhostShelf.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GhostRun run;
  std::string why;
  if (!decodeGhost(bytes, run, &why)) {
    if (why.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  if (run.poses.empty() || run.poses.size() > GhostRun::kMaxPoses) __builtin_trap();
  // Replaying it anywhere gives a pose, never a fault.
  for (double t : {-1.0, 0.0, 0.05, run.durationSeconds() / 2, run.durationSeconds(), 1e9}) {
    GhostPose p = run.poseAt(t);
    if (!std::isfinite(p.position.x) || !std::isfinite(p.rotation.w)) __builtin_trap();
  }
  GhostRun again;
  if (!decodeGhost(encodeGhost(run), again, &why)) __builtin_trap();
  if (again.mode != run.mode || again.level != run.level || again.generatorVersion != run.generatorVersion ||
      again.timeMs != run.timeMs || again.poses.size() != run.poses.size())
    __builtin_trap();
  GhostRun checked;
  if (GhostShelf::check(bytes, run.mode, run.level, checked, &why) != (run.generatorVersion == kLevelGeneratorVersion))
    __builtin_trap();
  return 0;
}
