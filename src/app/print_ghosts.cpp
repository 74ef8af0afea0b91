// tarmac-run --print-ghosts: every file of the ghost folder, sorted, as
// FILE<TAB>ok<TAB>mode M level L, T s, N poses, or FILE<TAB>bad<TAB>why.
// Reads only: a bad file is left where it is. Exit 1 when one is bad.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "level/GhostShelf.h"
#include "platform/core/bounded_read.h"
#include "platform/core/engine.h"
#include "platform/net/atomic_file.h"

namespace tr {
namespace {

// "M-L.ghost" into its mode and level.
bool levelOf(const std::string& name, int& mode, int& level) {
  const std::string ext = ".ghost";
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
  std::string_view s(name.data(), name.size() - ext.size());
  size_t dash = s.find('-');
  if (dash == std::string_view::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + dash, mode);
  auto b = std::from_chars(s.data() + dash + 1, s.data() + s.size(), level);
  return a.ec == std::errc() && a.ptr == s.data() + dash && b.ec == std::errc() && b.ptr == s.data() + s.size();
}

}  // namespace

int runPrintGhosts(Engine&) {
  GhostShelf shelf = GhostShelf::forCurrentEngine();
  if (shelf.dir().empty()) {
    std::fprintf(stderr, "tarmac-run: no data directory (set --data-dir)\n");
    return 2;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(shelf.dir(), ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  int bad = 0;
  for (const std::string& name : names) {
    int mode = 0, level = 0;
    if (!levelOf(name, mode, level)) continue;  // set-aside and temporary files
    std::string bytes, why;
    GhostRun run;
    if (readFileBounded(shelf.dir() + "/" + name, size_t(GhostRun::kMaxFileBytes), bytes, &why) &&
        GhostShelf::check(bytes, mode, level, run, &why)) {
      std::printf("%s\tok\tmode %d level %d, %.2f s, %zu poses\n", name.c_str(), mode, level, run.timeMs / 1000.0,
                  run.poses.size());
    } else {
      std::printf("%s\tbad\t%s\n", name.c_str(), why.c_str());
      ++bad;
    }
  }
  return bad ? 1 : 0;
}

}  // namespace tr
