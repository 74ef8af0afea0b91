/*
 * Saves linked program binaries to files and loads them back. The constructor decides once whether
 * caching is possible, and both load and store do nothing otherwise. A key made from the driver
 * strings and shader sources is hashed into a file name, and the full key is stored in the file to
 * be checked on reading. Loading hands the binary to the driver, whose link status has the final
 * word.
 */
#include "platform/gfx/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/core/bounded_read.h"

namespace tr {
namespace {

// Exactly eight bytes with no terminator, so every use has to pass the length.
constexpr char kMagic[8] = {'T', 'R', 'P', 'R', 'O', 'G', '0', '1'};
// A program binary is a few hundred KiB at most; anything larger is not one
// of ours and is not read.
constexpr uint64_t kMaxFileBytes = 16u << 20;

std::string glString(const GlApi& gl, GLenum name) {
  const GLubyte* s = gl.GetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// FNV-1a, 64 bits: names the file; the key itself is stored and compared.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Writes the lowest byte first on any machine: 0x01020304 becomes 04 03 02 01.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Moves `at` forward only on success. Subtracting from the size, instead of adding to `at`, can't
// wrap around.
bool get32(const std::string& in, size_t& at, uint32_t& v) {
  if (at > in.size() || in.size() - at < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  at += 4;
  return true;
}

}  // namespace

ProgramCache::ProgramCache(const GlApi& gl, std::string dir) : gl_(gl), dir_(std::move(dir)) {
  // The entry points are null when the context doesn't offer program binaries.
  if (dir_.empty() || !gl_.GetProgramBinary || !gl_.ProgramBinary) return;
  GLint formats = 0;
  gl_.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) return;  // the driver keeps no binaries
  driver_ = glString(gl_, GL_VENDOR) + "\n" + glString(gl_, GL_RENDERER) + "\n" + glString(gl_, GL_VERSION);
  enabled_ = true;
}

std::string ProgramCache::key(const std::string& vertexSource, const std::string& fragmentSource) const {
  return driver_ + "\n--vertex--\n" + vertexSource + "\n--fragment--\n" + fragmentSource;
}

std::string ProgramCache::pathFor(const std::string& key) const {
  char name[32];
  // Sixteen hex digits, ".bin" and the terminator take 21 of the 32 bytes.
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(key)));
  return dir_ + "/" + name;
}

bool ProgramCache::load(const std::string& key, GLuint program) const {
  if (!enabled_) return false;
  const std::string path = pathFor(key);
  // A regular file of a sane size only, opened without blocking: nothing
  // else is read. Any refusal just means linking from the sources.
  std::string data;
  if (!readFileBounded(path, size_t(kMaxFileBytes), data)) return false;
  // magic, key length, key, format, binary length, binary
  size_t at = sizeof kMagic;
  uint32_t keyLength = 0, format = 0, length = 0;
  if (data.size() < at || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) return false;
  if (!get32(data, at, keyLength) || data.size() - at < keyLength) return false;
  // Two keys may hash to the same file name; comparing the whole key makes the wrong one a plain
  // miss.
  if (data.compare(at, keyLength, key) != 0 || keyLength != key.size()) return false;
  at += keyLength;
  // The binary must fill the rest exactly, so both a cut-off file and extra bytes at the end are
  // refused.
  if (!get32(data, at, format) || !get32(data, at, length) || data.size() - at != length) return false;
  gl_.ProgramBinary(program, GLenum(format), data.data() + at, GLsizei(length));
  GLint ok = GL_FALSE;
  gl_.GetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok == GL_TRUE;
}

void ProgramCache::store(const std::string& key, GLuint program) const {
  if (!enabled_) return;
  GLint length = 0;
  gl_.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // A length of 0 means the driver offers no binary for this program. The upper limit matches the
  // one load() reads with.
  if (length <= 0 || uint64_t(length) > kMaxFileBytes) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  gl_.GetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::string out(kMagic, sizeof kMagic);
  put32(out, uint32_t(key.size()));
  out += key;
  put32(out, uint32_t(format));
  put32(out, uint32_t(written));
  out.append(binary.data(), size_t(written));
  // Errors go into `ec` instead of being thrown. If the folder can't be made, opening the file
  // fails and store gives up below.
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const std::string path = pathFor(key);
  // The process id keeps two running copies from writing to the same temporary file.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f.write(out.data(), std::streamsize(out.size()))) {
      f.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  // The block above has closed the stream by now. On POSIX the rename replaces an older file in
  // one step, so a reader sees either the old or the new one.
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace tr
