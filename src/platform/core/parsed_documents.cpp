#include "platform/core/parsed_documents.h"

#include <sys/stat.h>

#include "platform/core/scene_loader.h"

namespace tr {

std::shared_ptr<const nlohmann::json> ParsedDocuments::get(const std::string& path, std::string& error) {
  struct stat st {};
  const bool known = ::stat(path.c_str(), &st) == 0;
  const long long mtimeNs = known ? (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec : 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = docs_.find(path);
    if (known && it != docs_.end() && it->second.size == (long long)st.st_size && it->second.mtimeNs == mtimeNs &&
        it->second.inode == (long long)st.st_ino)
      return it->second.doc;
  }
  auto doc = std::make_shared<nlohmann::json>();
  if (!SceneLoader::readJson(path, *doc, error)) {
    std::lock_guard<std::mutex> lock(mutex_);
    docs_.erase(path);
    return nullptr;
  }
  if (known) {
    std::lock_guard<std::mutex> lock(mutex_);
    docs_[path] = Entry{(long long)st.st_size, mtimeNs, (long long)st.st_ino, doc};
  }
  return doc;
}

size_t ParsedDocuments::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return docs_.size();
}

}  // namespace tr
