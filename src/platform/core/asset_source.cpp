#include "platform/core/asset_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/asset_archive.h"

namespace tr {
namespace {

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// The folder form: the files under a directory, read with bounded_read.
class AssetFolder final : public AssetSource {
 public:
  explicit AssetFolder(std::string dir) : AssetSource(std::move(dir)) {}
  bool isArchive() const override { return false; }
  std::string nameOf(std::string_view rel) const override { return root() + "/" + std::string(rel); }
  ReadStatus read(std::string_view rel, std::size_t maxBytes, std::string& out, std::string* error) const override {
    // Must come before nameOf(), which only joins the strings and would let ".." through.
    if (std::string why; !isSafePath(rel, &why)) {
      if (error) *error = inQuotes(root()) + ": " + why;
      return ReadStatus::Refused;
    }
    return readBoundedFile(nameOf(rel), maxBytes, out, error);
  }
  bool exists(std::string_view rel) const override {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return isSafePath(rel) && ::stat(nameOf(rel).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  std::vector<std::string> list(std::string_view relDir) const override {
    std::vector<std::string> names;
    if (!isSafePath(relDir)) return names;
    std::error_code ec;
    // The error_code forms report failure without throwing: a folder that cannot be opened sets
    // ec, the loop does not run and the list is empty.
    for (auto it = std::filesystem::directory_iterator(nameOf(relDir), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // Directory iteration has no set order; sorting gives the same order as an archive's list().
    std::sort(names.begin(), names.end());
    return names;
  }
};

// What an engine reads when its assets could not be opened: nothing, and
// each read says why.
class UnusableAssets final : public AssetSource {
 public:
  UnusableAssets(std::string root, std::string why) : AssetSource(std::move(root)), why_(std::move(why)) {}
  bool isArchive() const override { return false; }
  std::string nameOf(std::string_view rel) const override { return root() + ":" + std::string(rel); }
  ReadStatus read(std::string_view rel, std::size_t, std::string&, std::string* error) const override {
    if (error) *error = "cannot read " + inQuotes(rel) + ": " + why_;
    return ReadStatus::Failed;
  }
  bool exists(std::string_view) const override { return false; }
  std::vector<std::string> list(std::string_view) const override { return {}; }

 private:
  std::string why_;
};

}  // namespace

std::shared_ptr<const AssetSource> AssetSource::unusable(std::string root, std::string why) {
  return std::make_shared<UnusableAssets>(std::move(root), std::move(why));
}

std::shared_ptr<const AssetSource> AssetSource::folder(std::string dir) {
  return std::make_shared<AssetFolder>(std::move(dir));
}

std::shared_ptr<const AssetSource> AssetSource::open(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (error) *error = "cannot use " + inQuotes(path) + " for assets: " + std::strerror(errno);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) return folder(path);
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = inQuotes(path) + " is neither an asset folder nor an archive";
    return nullptr;
  }
  // The file's name and first bytes are not looked at here; the archive's directory decides
  // whether it is usable.
  return AssetArchive::open(path, error);
}

bool AssetSource::isSafePath(std::string_view rel, std::string* why) {
  auto refuse = [&](const std::string& what) {
    if (why) *why = "the asset path " + inQuotes(rel) + " " + what;
    return false;
  };
  if (rel.empty()) return refuse("is empty");
  if (rel.front() == '/') return refuse("is absolute");
  // A NUL would end the C string given to the system early, so the path opened would differ from
  // the one checked.
  if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos)
    return refuse("holds a backslash or a NUL");
  // Compares whole parts between slashes, so "a/..b" passes while "a/../b" is refused. "a//b" and
  // "a/" each yield an empty part and are refused too. The path is accepted only after its last
  // part has passed.
  for (std::size_t start = 0;;) {
    std::size_t slash = rel.find('/', start);
    std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return refuse("leaves the asset root");
    if (part.empty() || part == ".") return refuse("has an empty or '.' part");
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace tr
