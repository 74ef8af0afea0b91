// tarmac-run --check-levels MODE[:FROM-TO] [--driver human]: drives every
// level of a mode (or a range of them) on the autopilot, or with the
// human-paced driver, and reports each one, a row per level, with the
// level's par; an autopilot's level whose par is below its time fails.
#include <charconv>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "level/GameManager.h"
#include "level/LevelCheck.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/modes.h"

namespace tr {
namespace {

bool parseInt(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "M" or "M:A-B" into the mode and its level range.
bool parseRange(const std::string& arg, int& mode, int& from, int& to, std::string& error) {
  std::string_view s = arg;
  size_t colon = s.find(':');
  if (!parseInt(s.substr(0, colon), mode) || !modes::find(mode)) {
    error = "--check-levels needs a mode 0.." + std::to_string(modes::kCount - 1) + ", not '" + arg + "'";
    return false;
  }
  int last = GameManager::modeLastLevel(mode);
  from = 1;
  to = last;
  if (colon == std::string_view::npos) return true;
  std::string_view range = s.substr(colon + 1);
  size_t dash = range.find('-');
  bool ok = dash == std::string_view::npos ? parseInt(range, from) && parseInt(range, to)
                                           : parseInt(range.substr(0, dash), from) && parseInt(range.substr(dash + 1), to);
  if (!ok || from < 1 || to > last || from > to) {
    error = "--check-levels " + std::to_string(mode) + " takes levels 1-" + std::to_string(last) + ", not '" +
            std::string(range) + "'";
    return false;
  }
  return true;
}

}  // namespace

int runCheckLevels(Engine& engine, const CliOptions& options) {
  int mode = 0, from = 1, to = 1;
  std::string error;
  if (!parseRange(*options.checkLevels, mode, from, to, error)) {
    std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
    return 2;
  }
  LevelCheckOptions check;  // the log's level is the run's (warnings, or everything with --verbose)
  if (options.humanDriver) check.driver = CheckDriver::Human;
  int passed = 0, failed = 0;
  for (int level = from; level <= to; ++level) {
    LevelCheckResult r = checkLevel(engine, mode, level, check);
    std::printf("%s\n", r.line().c_str());
    std::fflush(stdout);
    (r.complete && !r.parBelowTime() ? passed : failed)++;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}

}  // namespace tr
