// Where an engine's assets come from: a folder (a desktop build, the source
// tree) or a zip archive (a phone's package, build/assets.zip). Every asset
// the game reads goes through one of these, by a path relative to the root
// ("scenes/Menu.json"); a path that could leave the root (empty, absolute,
// with a ".." part, a backslash or a NUL) is refused in both forms. Reads
// are bounded as bounded_read.h's are, and every refusal is one message
// naming the asset and, for an archive, the archive.
//
// A source is immutable once open and safe to read from any thread; one
// may be shared by several engines (EngineOptions::assets).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bounded_read.h"

namespace tr {

class AssetSource {
 public:
  virtual ~AssetSource() = default;

  // A folder or a zip archive, by what stands at `path`: null with *error
  // set ("'PATH' is not an asset folder or archive: ...", or what is wrong
  // with the archive, naming it and the entry) when neither can be used.
  // A folder is not checked further here; an archive's directory is read
  // and checked whole.
  static std::shared_ptr<const AssetSource> open(const std::string& path, std::string* error);
  // A folder, unchecked (it may not exist yet: reads then say Missing).
  static std::shared_ptr<const AssetSource> folder(std::string dir);
  // A source that could not be opened: every read fails with `why`.
  static std::shared_ptr<const AssetSource> unusable(std::string root, std::string why);

  // The folder or archive as given.
  const std::string& root() const { return root_; }
  virtual bool isArchive() const = 0;
  // How messages name an asset: "ROOT/REL" for a folder (the file's path),
  // "ARCHIVE:REL" for an archive entry.
  virtual std::string nameOf(std::string_view rel) const = 0;

  // Replaces `out` with the asset's bytes on Ok and leaves it untouched
  // otherwise. Missing: no such asset; Refused: an unsafe path, not a
  // regular file, or larger than `maxBytes`; Failed: I/O or a damaged entry.
  virtual ReadStatus read(std::string_view rel, std::size_t maxBytes, std::string& out,
                          std::string* error = nullptr) const = 0;
  bool readAll(std::string_view rel, std::size_t maxBytes, std::string& out, std::string* error = nullptr) const {
    return read(rel, maxBytes, out, error) == ReadStatus::Ok;
  }
  // A file (not a folder) at `rel`.
  virtual bool exists(std::string_view rel) const = 0;
  // The names (not paths) of the files directly in folder `relDir`, sorted;
  // empty when there is no such folder.
  virtual std::vector<std::string> list(std::string_view relDir) const = 0;

  // Whether `rel` stays inside the root; *why says what is wrong.
  static bool isSafePath(std::string_view rel, std::string* why = nullptr);

 protected:
  explicit AssetSource(std::string root) : root_(std::move(root)) {}

 private:
  std::string root_;
};

}  // namespace tr
