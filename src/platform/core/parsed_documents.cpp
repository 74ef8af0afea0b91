#include "platform/core/parsed_documents.h"

#include <functional>
#include <string_view>

#include "platform/core/bounded_read.h"
#include "platform/core/scene_loader_json.h"

namespace tr {

std::shared_ptr<const nlohmann::json> ParsedDocuments::get(const std::string& path, std::string& error) {
  // Reading and hashing the bytes costs a small part of parsing them, and
  // unlike a file's times it cannot miss a rewrite within one clock tick.
  std::string text;
  const bool read = readFileBounded(path, kMaxAssetBytes, text, &error);
  return parsed(path, read, text, error);
}

std::shared_ptr<const nlohmann::json> ParsedDocuments::get(const AssetSource& assets, const std::string& rel,
                                                           std::string& error) {
  std::string text;
  const bool read = assets.readAll(rel, kMaxAssetBytes, text, &error);
  return parsed(assets.nameOf(rel), read, text, error);
}

std::shared_ptr<const nlohmann::json> ParsedDocuments::parsed(const std::string& path, bool read,
                                                              const std::string& text, std::string& error) {
  if (!read) {
    std::lock_guard<std::mutex> lock(mutex_);
    docs_.erase(path);
    return nullptr;
  }
  const size_t hash = std::hash<std::string_view>{}(text);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = docs_.find(path);
    if (it != docs_.end() && it->second.bytes == text.size() && it->second.hash == hash) return it->second.doc;
  }
  auto doc = std::make_shared<nlohmann::json>();
  if (!parseAssetJson(text, path, *doc, error)) {
    std::lock_guard<std::mutex> lock(mutex_);
    docs_.erase(path);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  docs_[path] = Entry{text.size(), hash, doc};
  return doc;
}

size_t ParsedDocuments::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return docs_.size();
}

}  // namespace tr
