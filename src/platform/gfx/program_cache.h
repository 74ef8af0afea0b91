// Linked GL programs kept on disk between runs (glProgramBinary, GLES 3.0),
// so a start after the first skips compiling shaders. One file per program
// in the cache folder, keyed by the driver (GL vendor, renderer and
// version strings) and both shader sources: a new driver or a changed
// shader never loads an old binary. A file that is unreadable, truncated,
// made for another key or refused by the driver is ignored (the program is
// compiled and the file written again); a cache that cannot be written
// costs only the saving. Files are written whole under a temporary name
// and renamed, so a kill mid-write leaves no half file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gl_api.h"

namespace tr {

class ProgramCache {
 public:
  // `dir` empty: no cache (load finds nothing, store does nothing). Call
  // with the context current.
  ProgramCache(const GlApi& gl, std::string dir);

  bool enabled() const { return enabled_; }
  // The cache key of a program: driver identity and both sources.
  std::string key(const std::string& vertexSource, const std::string& fragmentSource) const;
  // Fills `program` (created, not yet linked) from the cache; true when the
  // driver accepted the binary and the program is linked.
  bool load(const std::string& key, GLuint program) const;
  // Saves a linked program's binary under its key.
  void store(const std::string& key, GLuint program) const;
  // The file a key is kept in.
  std::string pathFor(const std::string& key) const;

 private:
  const GlApi& gl_;
  std::string dir_;
  std::string driver_;
  bool enabled_ = false;
};

}  // namespace tr
