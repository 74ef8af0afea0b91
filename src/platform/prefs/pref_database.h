// The SQLite file behind the preference store: opening and checking it,
// the schema, loading every row, and committing single writes. Knows nothing
// about defaults or the in-memory mirror; PrefStore owns those.
//
// Schema (one table, created when missing):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type INTEGER NOT NULL,   -- 1 = int, 2 = string
//                      ivalue INTEGER,          -- set when type = 1
//                      svalue TEXT)             -- set when type = 2
// Keys and values are always bound as parameters, so any bytes are fine.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_entry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tr {

class PrefDatabase {
 public:
  enum class Status {
    Ok,       // open, checked, rows loaded
    Corrupt,  // the file is not a usable prefs database; closed again, safe to move aside
    Failed,   // could not open for another reason (I/O, permissions, locked); file left alone
  };

  PrefDatabase() = default;
  ~PrefDatabase();
  PrefDatabase(const PrefDatabase&) = delete;
  PrefDatabase& operator=(const PrefDatabase&) = delete;

  // Opens or creates the file, runs an integrity check, sets WAL mode, makes sure
  // the table exists with the right shape and loads every row into *rows.
  // Anything but a regular file at the path (or at its -wal/-shm) is refused
  // (Failed) without being read. A file that cannot be written is opened
  // read-only (see readOnly()) and its rows loaded.
  // Rows that make no sense (unknown type, value of the wrong kind, int out
  // of 32-bit range) are skipped with a warning and left in the file. On any
  // status but Ok the database is closed and *error says why.
  Status open(const std::string& file, std::vector<PrefEntry>* rows, std::string* error);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  // Open for reading only: the file (or its folder) cannot be written, so
  // open() read it without changing it. Writes then fail at once.
  bool readOnly() const { return readOnly_; }
  const std::string& readOnlyReason() const { return readOnlyReason_; }

  // Each write is its own committed transaction. On failure *error holds
  // SQLite's message; the connection stays usable for later writes.
  bool writeInt(std::string_view key, int32_t value, std::string* error);
  bool writeString(std::string_view key, std::string_view value, std::string* error);
  // Folds the write-ahead log into the main file and empties it.
  bool checkpoint(std::string* error);

 private:
  Status openSteps(std::vector<PrefEntry>* rows, std::string* error);
  Status openReadOnly(std::vector<PrefEntry>* rows, std::string* error);
  static bool canWrite(const std::string& file);
  static std::string uriPath(const std::string& path);
  Status checkIntegrity(std::string* error);
  Status checkTable(bool* exists, std::string* error);
  Status loadRows(std::vector<PrefEntry>* rows, std::string* error);
  bool runUpsert(std::string* error);
  Status statusFor(int rc) const;
  std::string message(std::string_view what) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;  // prepared once, reset after every write
  std::string file_;
  bool readOnly_ = false;
  std::string readOnlyReason_;
};

}  // namespace tr
