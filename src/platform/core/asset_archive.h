// The archive form of an asset source: a zip file (what `zip -r` and
// scripts/pack-assets.sh make) whose entries are stored or deflated. The
// central directory is read and checked once at open (every record inside
// the file, no name that leaves the root, no name twice, no zip64, no
// multi-disk set); each read then checks its entry's local header, inflates
// no more than the entry's stated size, and compares the CRC. Anything
// else is refused with a message naming the archive and the entry.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/asset_source.h"

namespace tr {

class AssetArchive final : public AssetSource {
 public:
  // Limits on the directory, so a hostile file cannot make open() allocate
  // without bound.
  static constexpr std::size_t kMaxEntries = 1u << 16;
  static constexpr std::size_t kMaxDirectoryBytes = 16u << 20;

  // Null with *error set when `path` is not a usable zip archive.
  static std::shared_ptr<const AssetArchive> open(const std::string& path, std::string* error);
  // Whether the file at `path` starts as a zip archive does (its first
  // local header, or the end record of an empty archive).
  static bool looksLikeArchive(const std::string& path);
  ~AssetArchive() override;

  bool isArchive() const override { return true; }
  std::string nameOf(std::string_view rel) const override;
  ReadStatus read(std::string_view rel, std::size_t maxBytes, std::string& out,
                  std::string* error = nullptr) const override;
  bool exists(std::string_view rel) const override;
  std::vector<std::string> list(std::string_view relDir) const override;
  // The files it holds, sorted (folder entries are not files).
  std::vector<std::string> entryNames() const;

 private:
  struct Entry {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint64_t headerOffset = 0;  // of the entry's local header
  };
  AssetArchive(std::string path, int fd, uint64_t fileSize);
  bool readDirectory(std::string* error);
  bool readAt(uint64_t offset, void* into, std::size_t bytes) const;

  int fd_ = -1;
  uint64_t fileSize_ = 0;
  uint64_t dataEnd_ = 0;  // where the central directory starts: no entry's data reaches past it
  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> folders_;  // every folder an entry lies in, and named folder entries
};

}  // namespace tr
