// A whole file's bytes, for tests that look at what the game wrote or serve
// a file as it is.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tr::test {

// Empty when the file cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tr::test
