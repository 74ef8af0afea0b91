#include "platform/core/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tr {

std::string byteCountText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

ReadStatus readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error) {
  auto fail = [&](ReadStatus status, const std::string& why) {
    if (error) *error = why;
    return status;
  };
  auto cannot = [&](int err) {
    return fail(err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed,
                "cannot read '" + path + "': " + std::strerror(err));
  };
  auto tooLarge = [&] { return fail(ReadStatus::Refused, "'" + path + "' is larger than " + byteCountText(maxBytes)); };

  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  // The flag only matters for the open; a regular file reads the same.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return cannot(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) return cannot(errno);
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Refused, "'" + path + "' is not a regular file");
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();

  // The size can change while we read (a file being written): read to the
  // end, but never past the cap.
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannot(errno);
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    data.append(buf, static_cast<std::size_t>(n));
  }
  out = std::move(data);
  return ReadStatus::Ok;
}

}  // namespace tr
