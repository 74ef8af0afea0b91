// The game's persistent key-value store: every setting and all progress.
// Reads come from an in-memory mirror loaded at open(); every write updates
// the mirror and is committed to DIR/prefs.db (SQLite, WAL) before it
// returns, so a killed process loses at most the write in flight.
//
// Until open() succeeds, and after close(), the store works in memory only:
// reads and writes behave the same but nothing reaches disk. A damaged file
// is moved aside at open() and the store starts again from defaults; a file
// that cannot be opened at all leaves the store in memory; one that cannot
// be written is read as it is and kept unchanged; a FIFO or other
// non-regular file in its place is refused unread. Either way the game goes
// on and the reason is logged.
//
// Keys are case-sensitive strings of any bytes; each key holds either a
// 32-bit signed int or a string. Not thread-safe: use from one thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/prefs/pref_entry.h"

namespace tr {

class PrefDatabase;

class PrefStore {
 public:
  using Type = PrefType;
  using Entry = PrefEntry;

  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;

  // Opens or creates DIR/prefs.db, creating DIR and its parents. The mirror
  // is replaced by the file's contents (values set before open() are
  // dropped). Returns false with *error set when the file cannot be used;
  // the store then keeps its current values in memory and logs an error. A
  // corrupt file is moved aside (see corruptFileMovedTo()), logged, and a
  // fresh empty store is started; that counts as success.
  bool open(const std::string& dir, std::string* error = nullptr);
  // Closes the file; the values stay readable and writable in memory.
  void close();
  bool isOpen() const;
  // Before the app may be stopped (it went to the background): writes every
  // value the file does not hold yet (a write that failed earlier) and folds
  // the write-ahead log into the file. False when something stays unsaved.
  bool save();
  // Open on a file that cannot be written (read-only filesystem or
  // permissions): its values are read, every write stays in memory, and
  // open() said so once.
  bool readOnly() const;
  // DIR/prefs.db while open, else empty.
  const std::string& path() const { return path_; }
  // Where the last open() moved a corrupt file; empty if it did not.
  const std::string& corruptFileMovedTo() const { return corruptMovedTo_; }

  // Absent keys, and keys holding the other type, read as def.
  int32_t getInt(std::string_view key, int32_t def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;

  // Stores the value and commits it at once. Writing a key that holds the
  // other type replaces it (with a warning). Returns true only when the
  // value is safely in the file; on false (in-memory store, disk full,
  // read-only file) the value is still kept in memory for this run, and a
  // failed write is logged with the key.
  bool setInt(std::string_view key, int32_t value);
  bool setString(std::string_view key, std::string_view value);

  bool has(std::string_view key) const;
  std::optional<Type> typeOf(std::string_view key) const;
  // Every entry, sorted by key in byte order.
  std::vector<Entry> all() const;

 private:
  struct Value {
    Type type = Type::Int;
    int32_t intValue = 0;
    std::string stringValue;
    bool saved = false;  // the file holds exactly this value
  };
  // Lets find() take a string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  Value& slotFor(std::string_view key, Type type);
  bool commit(std::string_view key, Value& value);

  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::unique_ptr<PrefDatabase> db_;
  std::string path_;
  std::string corruptMovedTo_;
};

}  // namespace tr
