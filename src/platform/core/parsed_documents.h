// Parsed JSON asset files, kept read-only for every engine handed the same
// store, and results built from inputs (kept()): a process that starts engine after engine (tests, benchmarks, a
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
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/core/asset_source.h"

namespace tr {

class ParsedDocuments {
 public:
  // A store that keeps built results (kept()) costs their memory for as
  // long as it lives: a process that starts engine after engine asks for
  // it; an engine's own store does not keep them.
  explicit ParsedDocuments(bool keepBuiltResults = false) : keepBuiltResults_(keepBuiltResults) {}

  // The parsed document of `path`; null with `error` set (naming the file)
  // when it cannot be read or parsed.
  std::shared_ptr<const nlohmann::json> get(const std::string& path, std::string& error);
  // The same for the asset `rel` of `assets`, kept under assets.nameOf(rel)
  // (for a folder, the file's path: the two forms share entries).
  std::shared_ptr<const nlohmann::json> get(const AssetSource& assets, const std::string& rel, std::string& error);
  size_t size() const;

  // One T per store, made on first use: results built from files or inputs
  // that every engine given this store may reuse (a shaped ground, a
  // generated level's document). T keeps its own lock and keys its entries
  // by everything they were built from, so nothing stale is ever handed out.
  // Null when the store keeps no built results.
  template <class T>
  std::shared_ptr<T> kept() {
    if (!keepBuiltResults_) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<void>& slot = kept_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }

 private:
  // The document parsed from `text`, read from `key` (or null with `error`).
  std::shared_ptr<const nlohmann::json> parsed(const std::string& key, bool read, const std::string& text,
                                               std::string& error);
  struct Entry {
    size_t bytes = 0;  // the size and hash of the bytes the document was parsed from
    size_t hash = 0;
    std::shared_ptr<const nlohmann::json> doc;
  };
  const bool keepBuiltResults_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> docs_;
  std::map<std::type_index, std::shared_ptr<void>> kept_;
};

}  // namespace tr
