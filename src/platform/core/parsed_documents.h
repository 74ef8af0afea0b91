// Parsed JSON asset files, kept read-only for every engine handed the same
// store: a process that starts engine after engine (tests, benchmarks, a
// tool checking levels) reads and parses each prefab file once. Only the
// immutable parse is shared; the objects built from it stay in each
// engine's own world. Each request reads the file; only bytes that differ
// from the kept ones (by size and hash) are parsed again. A file that fails to read or parse is
// not kept, so its error is reported afresh.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/asset_source.h"

namespace tr {

class ParsedDocuments {
 public:
  // The parsed document of `path`; null with `error` set (naming the file)
  // when it cannot be read or parsed.
  std::shared_ptr<const nlohmann::json> get(const std::string& path, std::string& error);
  // The same for the asset `rel` of `assets`, kept under assets.nameOf(rel)
  // (for a folder, the file's path: the two forms share entries).
  std::shared_ptr<const nlohmann::json> get(const AssetSource& assets, const std::string& rel, std::string& error);
  size_t size() const;

 private:
  // The document parsed from `text`, read from `key` (or null with `error`).
  std::shared_ptr<const nlohmann::json> parsed(const std::string& key, bool read, const std::string& text,
                                               std::string& error);
  struct Entry {
    size_t bytes = 0;  // the size and hash of the bytes the document was parsed from
    size_t hash = 0;
    std::shared_ptr<const nlohmann::json> doc;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> docs_;
};

}  // namespace tr
