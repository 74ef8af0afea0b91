// Fuzz target: an asset archive, as the engine opens one (--assets FILE):
// the directory read at open, then every entry read under a small cap and
// under the asset cap. A refusal always says why and names the archive;
// an entry that reads is no larger than its cap.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/asset_archive.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::scratchDir() + "/input.zip";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  ::close(fd);
  std::string why;
  auto archive = AssetArchive::open(path, &why);
  if (!archive) {
    if (why.find(path) == std::string::npos) __builtin_trap();  // a refusal names the archive
    return 0;
  }
  std::vector<std::string> names = archive->entryNames();
  if (names.size() > 64) names.resize(64);
  names.push_back("scenes/build.json");
  for (const std::string& rel : names) {
    if (!AssetSource::isSafePath(rel)) __builtin_trap();  // open() let a name through that leaves the root
    for (size_t cap : {size_t(16), kMaxAssetBytes}) {
      std::string out = "kept", err;
      ReadStatus s = archive->read(rel, cap, out, &err);
      if (s == ReadStatus::Ok && out.size() > cap) __builtin_trap();
      if (s != ReadStatus::Ok && (out != "kept" || err.find(path) == std::string::npos)) __builtin_trap();
    }
  }
  return 0;
}
