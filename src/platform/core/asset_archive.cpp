/*
 * Serves assets out of a zip file through one descriptor that stays open for the life of the
 * object. open() builds the object and readDirectory() fills entries_, folders_ and dataEnd_
 * before the pointer is handed out as const, so lookups afterwards need no lock. read() takes an
 * entry's sizes, method and CRC from that table, and goes back to the file only for the local
 * header and the data. The object's file access passes through readAt(), which checks the range
 * against the size taken at open.
 */
#include "platform/core/asset_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tr {
namespace {

constexpr uint32_t kLocalHeaderSig = 0x04034b50;
constexpr uint32_t kDirectoryRecordSig = 0x02014b50;
constexpr uint32_t kEndRecordSig = 0x06054b50;
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kDirectoryRecordBytes = 46;
constexpr std::size_t kEndRecordBytes = 22;
// The comment's length is a 16-bit field, so the end record starts at most 65535 + 22 = 65557
// bytes before the end of the file.
constexpr std::size_t kMaxCommentBytes = 0xFFFF;

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 0x50
// 0x4b gives 0x4b50. The caller must have checked that the bytes are there.
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
  // Each byte is widened before its shift; as an int, a high p[3] would be shifted into the sign
  // bit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// Takes over fd, which the destructor closes.
AssetArchive::AssetArchive(std::string path, int fd, uint64_t fileSize)
    : AssetSource(std::move(path)), fd_(fd), fileSize_(fileSize) {}

AssetArchive::~AssetArchive() {
  if (fd_ >= 0) ::close(fd_);
}

bool AssetArchive::looksLikeArchive(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  unsigned char head[4] = {};
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Only a full four bytes count, so a shorter file is not an archive.
  bool read = regular && ::pread(fd, head, 4, 0) == 4;
  ::close(fd);
  return read && (le32(head) == kLocalHeaderSig || le32(head) == kEndRecordSig);
}

std::shared_ptr<const AssetArchive> AssetArchive::open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const AssetArchive> {
    if (error) *error = why;
    return nullptr;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail("cannot read " + inQuotes(path) + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return fail(inQuotes(path) + " is not a regular file");
  }
  // From here the object owns fd, so a failed readDirectory() closes it through the destructor;
  // the return above had to close it by hand.
  std::shared_ptr<AssetArchive> a(new AssetArchive(path, fd, uint64_t(st.st_size)));
  if (!a->readDirectory(error)) return nullptr;
  return a;
}

bool AssetArchive::readAt(uint64_t offset, void* into, std::size_t bytes) const {
  // Compares by subtraction, as offset + bytes could wrap. With a 100-byte file, offset 90 leaves
  // 10 bytes, so a request for 20 is refused.
  if (offset > fileSize_ || bytes > fileSize_ - offset) return false;
  auto* p = static_cast<unsigned char*>(into);
  while (bytes > 0) {
    // pread takes its own offset and leaves the descriptor's position alone, so reads from several
    // threads do not disturb each other. It may return fewer bytes than asked, hence the loop.
    ssize_t n = ::pread(fd_, p, bytes, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file shrank under us
    p += n;
    offset += uint64_t(n);
    bytes -= std::size_t(n);
  }
  return true;
}

bool AssetArchive::readDirectory(std::string* error) {
  const std::string& path = root();
  auto fail = [&](const std::string& why) {
    if (error) *error = inQuotes(path) + " " + why;
    return false;
  };
  // The end record is the last thing in the file, followed only by its
  // comment; it is searched for from the end.
  const uint64_t tail = std::min<uint64_t>(fileSize_, kEndRecordBytes + kMaxCommentBytes);
  std::vector<unsigned char> end(static_cast<std::size_t>(tail));
  if (!readAt(fileSize_ - tail, end.data(), end.size())) return fail("cannot be read: " + std::string(std::strerror(errno)));
  std::size_t at = std::string::npos;
  // i starts one past the last offset where a whole record fits, and is lowered before use: a
  // 30-byte buffer starts at 9 and tries 8 down to 0. Under 22 bytes nothing is tried.
  for (std::size_t i = end.size() >= kEndRecordBytes ? end.size() - kEndRecordBytes + 1 : 0; i-- > 0;) {
    // The signature may also occur by chance inside the comment, so a match counts only if its
    // comment length ends exactly at the end of the file.
    if (le32(&end[i]) == kEndRecordSig && i + kEndRecordBytes + le16(&end[i + 20]) == end.size()) {
      at = i;
      break;
    }
  }
  if (at == std::string::npos) return fail("is not a zip archive (no end-of-directory record; truncated?)");
  const unsigned char* e = &end[at];
  // Turns the buffer index into a file offset: for 100000 bytes with no comment, 100000 - 65557 +
  // 65535 = 99978, which is 22 before the end.
  const uint64_t endOffset = fileSize_ - tail + at;
  const uint16_t disk = le16(e + 4), directoryDisk = le16(e + 6);
  const uint16_t entriesHere = le16(e + 8), entries = le16(e + 10);
  const uint32_t directoryBytes = le32(e + 12), directoryOffset = le32(e + 16);
  if (disk != 0 || directoryDisk != 0 || entriesHere != entries) return fail("spans several disks (not read)");
  // A field with all bits set says that the real value is in a zip64 record, so these must be
  // caught before they are used as numbers.
  if (entries == 0xFFFF || directoryBytes == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
    return fail("is a zip64 archive (not read; pack the assets with scripts/pack-assets.sh)");
  // Added in 64 bits, as the sum of two 32-bit fields could wrap and pass.
  if (uint64_t(directoryOffset) + directoryBytes > endOffset)
    return fail("is damaged: its directory lies outside the file (truncated?)");
  if (entries > kMaxEntries || directoryBytes > kMaxDirectoryBytes)
    return fail("has too large a directory (" + std::to_string(entries) + " entries in " +
                byteCountText(directoryBytes) + ")");
  dataEnd_ = directoryOffset;

  std::vector<unsigned char> dir(directoryBytes);
  if (!readAt(directoryOffset, dir.data(), dir.size())) return fail("cannot be read: " + std::string(std::strerror(errno)));
  std::size_t pos = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::string which = "is damaged: directory record " + std::to_string(i + 1) + " of " + std::to_string(entries);
    // pos never passes dir.size(), because the lengths are checked before it moves on, so this
    // subtraction cannot wrap.
    if (dir.size() - pos < kDirectoryRecordBytes) return fail(which + " runs past the directory");
    const unsigned char* r = &dir[pos];
    if (le32(r) != kDirectoryRecordSig) return fail(which + " has no record signature");
    Entry en;
    en.flags = le16(r + 8);
    en.method = le16(r + 10);
    en.crc = le32(r + 16);
    en.packedSize = le32(r + 20);
    en.size = le32(r + 24);
    const std::size_t nameBytes = le16(r + 28), extraBytes = le16(r + 30), commentBytes = le16(r + 32);
    en.headerOffset = le32(r + 42);
    if (dir.size() - pos - kDirectoryRecordBytes < nameBytes + extraBytes + commentBytes)
      return fail(which + " runs past the directory");
    std::string name(reinterpret_cast<const char*>(r + kDirectoryRecordBytes), nameBytes);
    // Moves on before the folder case below, whose continue would otherwise read the same record
    // again.
    pos += kDirectoryRecordBytes + nameBytes + extraBytes + commentBytes;

    // A trailing slash marks a folder entry. It is cut off because isSafePath() refuses an empty
    // last part; a bare "/" becomes empty and is refused.
    const bool folder = !name.empty() && name.back() == '/';
    std::string rel = folder ? name.substr(0, name.size() - 1) : name;
    if (std::string why; !isSafePath(rel, &why)) return fail("entry " + inQuotes(name) + " is refused: " + why);
    if (en.packedSize == 0xFFFFFFFF || en.size == 0xFFFFFFFF || en.headerOffset == 0xFFFFFFFF)
      return fail("entry " + inQuotes(name) + " needs zip64 (not read)");
    // Only the header's start can be checked here; read() checks the extent once the local header
    // gives the data's start.
    if (en.headerOffset >= dataEnd_) return fail("entry " + inQuotes(name) + " is damaged: its data lies outside the file");
    // Records each parent folder, listed in the archive or not: "a/b/c.png" adds "a" and "a/b".
    for (std::size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
      folders_.insert(rel.substr(0, slash));
    if (folder) {
      folders_.insert(rel);
      continue;
    }
    // Catches a file repeated or already known as a folder. A folder named twice is fine, as the
    // set absorbs it.
    if (folders_.count(rel) || !entries_.emplace(rel, en).second)
      return fail("names " + inQuotes(rel) + " twice");
  }
  // The loop above misses a file that came before the folder of the same name, so this is checked
  // again once both tables are full.
  for (const std::string& f : folders_)
    if (entries_.count(f)) return fail("names " + inQuotes(f) + " twice (as a file and as a folder)");
  return true;
}

std::string AssetArchive::nameOf(std::string_view rel) const { return root() + ":" + std::string(rel); }

ReadStatus AssetArchive::read(std::string_view rel, std::size_t maxBytes, std::string& out, std::string* error) const {
  const std::string entryName = inQuotes(root()) + " entry " + inQuotes(rel);
  auto fail = [&](ReadStatus status, const std::string& why) {
    if (error) *error = why;
    return status;
  };
  // Checked before the lookup, so an unsafe path is reported as Refused and not as Missing.
  if (std::string why; !isSafePath(rel, &why)) return fail(ReadStatus::Refused, inQuotes(root()) + ": " + why);
  auto it = entries_.find(rel);
  if (it == entries_.end())
    return fail(ReadStatus::Missing, "no " + inQuotes(rel) + " in the archive " + inQuotes(root()) +
                                         (folders_.count(rel) ? " (it is a folder)" : ""));
  const Entry& en = it->second;
  // The cap applies to the unpacked size, and is checked before either buffer is allocated.
  if (en.size > maxBytes) return fail(ReadStatus::Refused, entryName + " is larger than " + byteCountText(maxBytes));
  if (en.flags & 1u) return fail(ReadStatus::Refused, entryName + " is encrypted (not read)");
  if (en.method != 0 && en.method != 8)
    return fail(ReadStatus::Refused, entryName + " uses compression method " + std::to_string(en.method) +
                                         " (only stored and deflated entries are read)");
  auto damaged = [&](const std::string& why) { return fail(ReadStatus::Failed, entryName + " is damaged: " + why); };

  unsigned char local[kLocalHeaderBytes];
  if (!readAt(en.headerOffset, local, sizeof local) || le32(local) != kLocalHeaderSig)
    return damaged("no local header where the directory says");
  // The local header has its own name and extra lengths, which may differ from the directory's, so
  // the start comes from these: a header at 100 with a 9-byte name and 28 extra bytes puts the
  // data at 167.
  const uint64_t dataStart = en.headerOffset + kLocalHeaderBytes + le16(local + 26) + le16(local + 28);
  // The first test keeps the subtraction in the second from wrapping.
  if (dataStart > dataEnd_ || en.packedSize > dataEnd_ - dataStart) return damaged("its data runs past the entries");
  if (en.method == 0 && en.packedSize != en.size) return damaged("a stored entry whose sizes differ");
  // Deflate never grows data by more than a few bytes per block: a larger
  // stated packed size is a lie, and reading it would ignore the cap.
  if (en.method == 8 && en.packedSize > en.size + en.size / 256 + 64) return damaged("its packed size is not credible");

  std::string packed(static_cast<std::size_t>(en.packedSize), '\0');
  if (!readAt(dataStart, packed.data(), packed.size())) return damaged("cannot read its data");
  std::string data;
  if (en.method == 0) {
    data = std::move(packed);
  } else {
    data.assign(static_cast<std::size_t>(en.size), '\0');
    z_stream z{};
    // Negative window bits select raw deflate: zip entries carry no zlib header or trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail(ReadStatus::Failed, entryName + ": cannot start inflating");
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    // One spare byte: a stream that inflates to more than its stated size
    // fills it instead of stopping exactly at the end.
    std::string spare(1, '\0');
    z.next_out = reinterpret_cast<Bytef*>(data.data());
    z.avail_out = uInt(data.size());
    int rc = inflate(&z, Z_FINISH);
    // The output is full but the stream has not ended. The second call lets a correct stream read
    // its end marker without touching the spare byte.
    if ((rc == Z_OK || rc == Z_BUF_ERROR) && z.avail_out == 0) {
      z.next_out = reinterpret_cast<Bytef*>(spare.data());
      z.avail_out = 1;
      rc = inflate(&z, Z_FINISH);
    }
    // avail_out is also 0 when the stream ended just as data was filled; next_out tells whether it
    // was the spare byte that was used.
    const bool overran = z.avail_out == 0 && z.next_out == reinterpret_cast<Bytef*>(spare.data()) + 1;
    const uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (overran || produced > en.size) return damaged("it inflates past its stated size");
    if (rc != Z_STREAM_END) return damaged("its compressed data is cut short or corrupt");
    if (produced != en.size) return damaged("it inflates to less than its stated size");
  }
  // The CRC covers the unpacked bytes for both methods, and out is not touched until it matches.
  if (uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))) != en.crc)
    return damaged("its checksum does not match");
  out = std::move(data);
  return ReadStatus::Ok;
}

std::vector<std::string> AssetArchive::entryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.first);
  return names;
}

bool AssetArchive::exists(std::string_view rel) const { return isSafePath(rel) && entries_.count(rel) > 0; }

std::vector<std::string> AssetArchive::list(std::string_view relDir) const {
  std::vector<std::string> names;
  if (!isSafePath(relDir)) return names;
  // The slash keeps "ui" from matching "ui2/x.png". Keys sharing a prefix are adjacent in the
  // sorted map, so the scan starts at the first and stops at the first that differs; names with a
  // further slash lie in subfolders and are skipped.
  const std::string prefix = std::string(relDir) + "/";
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
    if (it->first.find('/', prefix.size()) == std::string::npos) names.push_back(it->first.substr(prefix.size()));
  return names;  // the map keeps them sorted
}

}  // namespace tr
