// Placeholder until the window renderer is wired in.
#include "app/app.h"

namespace tr {
bool installRenderer(Engine&, const CliOptions&, std::string* why) {
  if (why) *why = "this build has no window renderer yet; use --headless";
  return false;
}
}  // namespace tr
