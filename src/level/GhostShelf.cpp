/*
 * Keeps one encoded ghost per mode and level, either as a file or in a map held by the engine's
 * locals. forCurrentEngine makes that choice: an empty dir_ means memory, and load, save and
 * remove each branch on it. Both kinds hold the same encoded bytes, and load passes both through
 * check, which decodes them and then compares mode, level and generator version. Bytes that fail
 * are moved aside or erased, and the caller gets no ghost.
 */
#include "level/GhostShelf.h"

#include <filesystem>
#include <map>
#include <utility>

#include "level/generator/level_generator.h"
#include "platform/core/engine.h"
#include "platform/core/engine_local.h"
#include "platform/core/log.h"
#include "platform/core/bounded_read.h"
#include "platform/net/atomic_file.h"

namespace tr {
namespace {

constexpr const char* kLog = "GhostShelf";

// The ghosts of an engine without a data folder: encoded, as a file holds them.
struct MemoryGhosts {
  std::map<std::pair<int, int>, std::string> files;
};

}  // namespace

GhostShelf GhostShelf::forCurrentEngine() {
  GhostShelf s;
  Engine* e = Engine::current();
  if (e && !e->dataDir().empty()) s.dir_ = e->dataDir() + "/ghosts";
  return s;
}

std::string GhostShelf::pathOf(int mode, int level) const {
  return dir_ + "/" + std::to_string(mode) + "-" + std::to_string(level) + ".ghost";
}

bool GhostShelf::check(std::string_view bytes, int mode, int level, GhostRun& out, std::string* why) {
  // Decoding goes into a local run, so `out` stays untouched unless every test passes.
  GhostRun run;
  if (!decodeGhost(bytes, run, why)) return false;
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (run.mode != mode || run.level != level)
    return fail("it is the ghost of mode " + std::to_string(run.mode) + " level " + std::to_string(run.level));
  if (run.generatorVersion != kLevelGeneratorVersion)
    return fail("it was recorded on roads of level generator " + std::to_string(run.generatorVersion) + ", these are " +
                std::to_string(kLevelGeneratorVersion));
  out = std::move(run);
  return true;
}

std::optional<GhostRun> GhostShelf::load(int mode, int level) const {
  std::string bytes, why, where;
  if (dir_.empty()) {
    auto* mem = Engine::current() ? Engine::current()->locals().find<MemoryGhosts>() : nullptr;
    if (!mem) return std::nullopt;
    auto it = mem->files.find({mode, level});
    if (it == mem->files.end()) return std::nullopt;
    GhostRun run;
    if (check(it->second, mode, level, run, &why)) return run;
    Log::warning(kLog, "the ghost of mode " + std::to_string(mode) + " level " + std::to_string(level) +
                           " is set aside: " + why + "; the level plays without a ghost");
    mem->files.erase(it);
    return std::nullopt;
  }
  std::string path = pathOf(mode, level);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  GhostRun run;
  // Either step fills `why` for the warning below. The cap allows six integers of up to five bytes
  // for each of 6000 poses: 64 + 180000 + 4 = 180068 bytes.
  if (readFileBounded(path, GhostRun::kMaxFileBytes, bytes, &why)) {
    if (check(bytes, mode, level, run, &why)) return run;
  }
  // Moving the file frees its name, so the next load finds no ghost instead of warning again. Only
  // one .bad file is kept per level, as the rename replaces an earlier one.
  std::string aside = path + ".bad";
  std::filesystem::rename(path, aside, ec);
  Log::warning(kLog, path + " is set aside" + (ec ? " (it cannot be moved: " + ec.message() + ")" : " as " + aside) +
                         ": " + why + "; the level plays without a ghost");
  return std::nullopt;
}

bool GhostShelf::save(const GhostRun& run) const {
  std::string bytes = encodeGhost(run);
  if (dir_.empty()) {
    if (Engine* e = Engine::current()) e->locals().get<MemoryGhosts>().files[{run.mode, run.level}] = std::move(bytes);
    return true;
  }
  std::string path = pathOf(run.mode, run.level);
  // Temporary files of writes that a kill cut short are of no use to anyone.
  std::error_code ec;
  // The match is on the start of the name, so for mode 1 level 2 "1-2.ghost.tmp-" leaves the files
  // of level 12 alone. The sweep must come before the write, which makes a temporary file of its
  // own. If the folder cannot be opened, ec ends the loop at once.
  std::string stem = std::filesystem::path(path).filename().string() + ".tmp-";
  for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove(it->path(), ec);
  std::string err;
  if (writeFileAtomically(path, bytes, &err)) return true;
  Log::warning(kLog, "the ghost of the best run is not kept: " + err);
  return false;
}

void GhostShelf::remove(int mode, int level) const {
  if (dir_.empty()) {
    if (Engine* e = Engine::current())
      if (auto* mem = e->locals().find<MemoryGhosts>()) mem->files.erase({mode, level});
    return;
  }
  std::error_code ec;
  // A ghost that is not there is no error, and ec keeps other failures from throwing.
  std::filesystem::remove(pathOf(mode, level), ec);
}

}  // namespace tr
