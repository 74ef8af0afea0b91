// A zip archive built in memory for tests, entry by entry, stored or
// deflated, with the fields a hostile archive lies about open to change
// before finish(): the reader's tests make broken archives from good ones.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/read_file.h"

namespace tr::test {

class ZipWriter {
 public:
  struct Entry {
    std::string name;
    std::string data;     // as stored in the archive (deflated when method is 8)
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t size = 0;    // stated uncompressed size
  };

  Entry& add(const std::string& name, const std::string& bytes, bool deflate = false) {
    Entry e;
    e.name = name;
    e.crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    e.size = uint32_t(bytes.size());
    if (deflate) {
      e.method = 8;
      e.data = deflateRaw(bytes);
    } else {
      e.data = bytes;
    }
    entries.push_back(e);
    return entries.back();
  }

  // Every file under `dir` (links followed), by its path inside it.
  void addFolder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (auto& f : std::filesystem::recursive_directory_iterator(
             dir, std::filesystem::directory_options::follow_directory_symlink))
      if (f.is_regular_file()) files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) add(std::filesystem::relative(f, dir).generic_string(), readFile(f), f.extension() != ".png");
  }

  // The archive's bytes: local headers and data, the directory, the end record.
  std::string finish() const {
    std::string out, dir;
    for (const Entry& e : entries) {
      const uint32_t offset = uint32_t(out.size());
      put32(out, 0x04034b50);
      put16(out, 20), put16(out, e.flags), put16(out, e.method), put16(out, 0), put16(out, 0);
      put32(out, e.crc), put32(out, uint32_t(e.data.size())), put32(out, e.size);
      put16(out, uint16_t(e.name.size())), put16(out, 0);
      out += e.name;
      out += e.data;
      put32(dir, 0x02014b50);
      put16(dir, 20), put16(dir, 20), put16(dir, e.flags), put16(dir, e.method), put16(dir, 0), put16(dir, 0);
      put32(dir, e.crc), put32(dir, uint32_t(e.data.size())), put32(dir, e.size);
      put16(dir, uint16_t(e.name.size())), put16(dir, 0), put16(dir, 0), put16(dir, 0), put16(dir, 0);
      put32(dir, 0), put32(dir, offset);
      dir += e.name;
    }
    const uint32_t dirOffset = uint32_t(out.size()) + directoryShift;
    out += dir;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, uint16_t(entries.size())), put16(out, uint16_t(entries.size()));
    put32(out, uint32_t(dir.size())), put32(out, dirOffset), put16(out, 0);
    return out;
  }

  static std::string deflateRaw(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

  std::vector<Entry> entries;
  uint32_t directoryShift = 0;  // added to the directory's stated offset

 private:
  static void put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
  static void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xFFFF)), put16(s, uint16_t(v >> 16)); }
};

}  // namespace tr::test
