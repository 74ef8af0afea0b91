// Parsed JSON asset files, kept read-only for every engine handed the same
// store: a process that starts engine after engine (tests, benchmarks, a
// tool checking levels) reads and parses each prefab file once. Only the
// immutable parse is shared; the objects built from it stay in each
// engine's own world. A file that changed on disk since it was parsed
// (size, modification time or inode differ) is read again, and a file that
// fails to read or parse is not kept, so its error is reported afresh.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace tr {

class ParsedDocuments {
 public:
  // The parsed document of `path`; null with `error` set (naming the file)
  // when it cannot be read or parsed.
  std::shared_ptr<const nlohmann::json> get(const std::string& path, std::string& error);
  size_t size() const;

 private:
  struct Entry {
    long long size = -1, mtimeNs = 0, inode = 0;
    std::shared_ptr<const nlohmann::json> doc;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> docs_;
};

}  // namespace tr
