/*
 * Renames a store file with its SQLite companions to an unused name beside it, and finds symbolic
 * links among those three paths.
 */
#include "platform/prefs/pref_quarantine.h"

#include <filesystem>
#include <system_error>

namespace tr {
namespace fs = std::filesystem;

namespace {
// symlink_status: a dangling link is something at that name too.
bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}
bool taken(const std::string& base) { return present(base) || present(base + "-wal") || present(base + "-shm"); }
}  // namespace

bool moveCorruptAside(const std::string& file, int64_t unixTime, std::string* movedTo, std::string* error) {
  std::string stem = file + ".corrupt-" + std::to_string(unixTime);
  std::string target = stem;
  // With unixTime 100 the names tried end in .corrupt-100, .corrupt-100.2, .corrupt-100.3. A name
  // counts as free only if its -wal and -shm are unused too, since the companions move there as
  // well.
  for (int n = 2; taken(target); ++n) target = stem + "." + std::to_string(n);

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    *error = "cannot rename " + file + " to " + target + ": " + ec.message();
    return false;
  }
  // Left behind, an old WAL would be replayed into the fresh database.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = file + suffix;
    if (present(from)) {
      // FILE has already moved by now, so a companion that cannot follow it is deleted instead.
      fs::rename(from, target + suffix, ec);
      if (ec) fs::remove(from, ec);
    }
  }
  *movedTo = target;
  return true;
}

std::string linkedStorePath(const std::string& file, std::string* target) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::string path = file + suffix;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) continue;
    *target = fs::read_symlink(path, ec).string();
    return path;
  }
  return {};
}

}  // namespace tr
