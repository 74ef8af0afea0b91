#include "platform/prefs/pref_quarantine.h"

#include <filesystem>
#include <system_error>

namespace tr {
namespace fs = std::filesystem;

namespace {
bool taken(const std::string& base) {
  std::error_code ec;
  return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}
}  // namespace

bool moveCorruptAside(const std::string& file, int64_t unixTime, std::string* movedTo, std::string* error) {
  std::string stem = file + ".corrupt-" + std::to_string(unixTime);
  std::string target = stem;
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
    if (fs::exists(from, ec)) {
      fs::rename(from, target + suffix, ec);
      if (ec) fs::remove(from, ec);
    }
  }
  *movedTo = target;
  return true;
}

}  // namespace tr
