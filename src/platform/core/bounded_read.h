// Reading a whole file the game did not write itself (an asset, a setting, a
// cached copy, a simulation file) without trusting what stands at its path:
// the open never blocks (a FIFO there cannot stall the caller), anything but
// a regular file is refused, and no more than a cap is read, so /dev/zero or
// a runaway file cannot fill the memory. Every refusal is one message that
// names the file. Safe to call from any thread.
#pragma once
#include <cstddef>
#include <string>

namespace tr {

// Caps callers pick from; a file above its cap is refused, not cut.
inline constexpr std::size_t kMaxAssetBytes = 64u << 20;    // scenes, prefabs, images, fonts
inline constexpr std::size_t kMaxSettingsBytes = 4u << 20;  // settings and simulation files

enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path (ENOENT); callers with a default may stay quiet
  Refused,     // not a regular file, or larger than the cap
  Failed,      // the open or a read failed (permissions, I/O)
};

// Replaces `out` with the file's bytes on Ok and leaves it untouched
// otherwise. `error` (may be null) gets "'PATH' is not a regular file",
// "'PATH' is larger than N bytes" or "cannot read 'PATH': REASON".
ReadStatus readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out,
                           std::string* error = nullptr);

// "64 MB" for a whole number of megabytes, else "N bytes": how refusals
// word a cap.
std::string byteCountText(std::size_t bytes);

// The same, as a yes or no.
inline bool readFileBounded(const std::string& path, std::size_t maxBytes, std::string& out,
                            std::string* error = nullptr) {
  return readBoundedFile(path, maxBytes, out, error) == ReadStatus::Ok;
}

}  // namespace tr
