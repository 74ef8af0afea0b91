// Placeholders until the backends are wired in.
#include "app/app.h"
#include "platform/core/engine.h"

namespace tr {
bool installRenderer(Engine&, const CliOptions&, std::string* why) {
  if (why) *why = "this build has no window renderer yet; use --headless";
  return false;
}
void installPhysics(Engine&) {}
void installAudio(Engine&, bool) {}
int runCheckLevels(Engine&, const CliOptions&) { return 1; }
int runDemo(Engine&, const CliOptions&) { return 1; }
}  // namespace tr
