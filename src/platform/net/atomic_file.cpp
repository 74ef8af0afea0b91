/*
 * Fills a sibling file in two halves, with the test hook between them, flushes it and renames it
 * over the target. A failure at any point up to the rename leaves the target as it was and removes
 * the sibling. Once the rename is done the result is true, whatever the flush of the folder gives.
 */
#include "platform/net/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tr {
namespace {

// write() may take fewer bytes than asked, so this loops over the rest; a signal that interrupts
// it is a retry, not an error.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const std::function<void()>& midWrite) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what + " (" + std::strerror(errno) + ")";
    return false;
  };
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create the temporary file");
  size_t half = bytes.size() / 2;
  bool ok = writeAll(fd, bytes.data(), half);
  if (ok && midWrite) midWrite();
  ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half);
  // Flushed before the rename, or a power cut could leave the target's name on data that never
  // reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // close() and unlink() may change errno, which fail() turns into the message.
  int savedErrno = errno;
  ::close(fd);
  if (!ok) {
    errno = savedErrno;
    ::unlink(tmp.c_str());
    return fail("cannot write the temporary file");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(tmp.c_str());
    errno = savedErrno;
    return fail("cannot replace the file");
  }
  // The rename itself reaches the disk with the folder.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace tr
