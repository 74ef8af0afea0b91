#include "platform/prefs/pref_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <climits>
#include <cstdint>
#include <cctype>
#include <cstring>

#include "platform/core/log.h"

namespace tr {
namespace {

constexpr int kTypeInt = 1;
constexpr int kTypeString = 2;

// Another copy of the game holding the write lock briefly should not make a
// write fail at once.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
    "svalue = excluded.svalue";

constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ivalue INTEGER, svalue TEXT)";

// Holds a statement for the length of one scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

// sqlite3_bind_text treats a null pointer as SQL NULL, so an empty view
// (whose data() may be null) must still point at something.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

// What stands at `path`: nothing, a regular file, or something else (a
// FIFO, device, socket or directory). Never blocks: a FIFO is only stat'ed.
enum class Kind { Missing, Regular, Other, Unknown };
Kind kindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Unknown;
  return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// True when the file exists with bytes that cannot start an SQLite database.
// Checked before SQLite sees the file: opening such a file read-write makes
// SQLite delete the -wal and -shm beside it, which we want to keep with it.
// Opened non-blocking and checked again after the open, so nothing put in
// the file's place can stall the read.
bool hasForeignHeader(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  char head[16] = {};
  ssize_t got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    while (got < ssize_t(sizeof head)) {
      ssize_t n = ::read(fd, head + got, sizeof head - size_t(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
  }
  ::close(fd);
  if (got == 0) return false;  // an empty file is a new, empty database
  return got < 16 || std::memcmp(head, "SQLite format 3", 16) != 0;
}

}  // namespace

PrefDatabase::~PrefDatabase() { close(); }

bool PrefDatabase::checkpoint(std::string* error) {
  if (db_ == nullptr) return false;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if (error) *error = message("checkpoint");
  return false;
}

void PrefDatabase::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefDatabase::Status PrefDatabase::statusFor(int rc) const {
  int primary = rc & 0xff;
  return (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? Status::Corrupt : Status::Failed;
}

std::string PrefDatabase::message(std::string_view what) const {
  std::string m(what);
  m += ": ";
  m += db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  return m;
}

PrefDatabase::Status PrefDatabase::open(const std::string& file, std::vector<PrefEntry>* rows,
                                        std::string* error) {
  close();
  file_ = file;
  readOnly_ = false;
  readOnlyReason_.clear();
  rows->clear();
  // A FIFO (or device, or socket) named like the store or its companions
  // would block SQLite's first read for ever.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::string path = file + suffix;
    if (kindOf(path) == Kind::Other) {
      *error = path + " is not a regular file; refusing to open it";
      return Status::Failed;
    }
  }
  if (hasForeignHeader(file)) {
    *error = "file is not a database";
    return Status::Corrupt;
  }
  // NOFOLLOW: a link put in place after the store checked for one is refused, not followed.
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  Status status = Status::Ok;
  if (rc != SQLITE_OK) {
    *error = message("cannot open");
    status = statusFor(rc);
  } else if (sqlite3_db_readonly(db_, "main") == 1) {
    status = Status::Failed;  // SQLite fell back to reading only: try the read-only way below
    *error = "the file is read-only";
  } else {
    status = openSteps(rows, error);
  }
  if (status == Status::Failed && kindOf(file) == Kind::Regular && !canWrite(file)) {
    // A store we may not write (read-only filesystem or permissions): show
    // the progress it holds rather than defaults.
    std::string why = *error;
    rows->clear();
    close();
    status = openReadOnly(rows, error);
    if (status == Status::Ok) {
      readOnly_ = true;
      readOnlyReason_ = why;
    }
  }
  if (status != Status::Ok) {
    rows->clear();
    close();
  }
  return status;
}

bool PrefDatabase::canWrite(const std::string& file) {
  std::string dir = file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
  if (dir.empty()) dir = ".";
  return ::access(file.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0;
}

PrefDatabase::Status PrefDatabase::openReadOnly(std::vector<PrefEntry>* rows, std::string* error) {
  // First as an ordinary reader, which also reads a -wal left by a killed
  // run (SQLite manages when the -wal and -shm exist); when even that needs
  // files it cannot create, as an immutable file, whose -wal cannot exist
  // (it would have needed the -shm beside it).
  for (bool immutable : {false, true}) {
    close();
    std::string uri = "file:" + uriPath(file_) + (immutable ? "?immutable=1" : "?mode=ro");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      *error = message("cannot open read-only");
      continue;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Status s = checkIntegrity(error);
    bool tableExists = false;
    if (s == Status::Ok) s = checkTable(&tableExists, error);
    if (s == Status::Ok && tableExists) s = loadRows(rows, error);
    if (s == Status::Ok) return s;
    rows->clear();
    if (s == Status::Corrupt) return s;
  }
  close();
  return Status::Failed;
}

std::string PrefDatabase::uriPath(const std::string& path) {
  // Percent-escape everything but unreserved characters and '/'.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

PrefDatabase::Status PrefDatabase::openSteps(std::vector<PrefEntry>* rows, std::string* error) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything that can find the file unusable runs before anything writes
  // to it, so a file that gets moved aside keeps its bytes as they were.
  if (Status s = checkIntegrity(error); s != Status::Ok) return s;
  bool tableExists = false;
  if (Status s = checkTable(&tableExists, error); s != Status::Ok) return s;

  // Durability: WAL with synchronous=NORMAL. Every commit appends its pages
  // and a checksummed commit frame to the -wal file with write() before
  // sqlite3_step returns, so once a setX has returned its data sits in the
  // kernel and survives the process being killed at any later moment; a
  // frame half-written when the kill lands fails its checksum and is ignored
  // on the next open, which is the one write in flight. NORMAL only skips the
  // fsync per commit: an OS crash or power cut may roll back the last few
  // commits but never leaves the file unreadable. FULL would cost an fsync on
  // every setX, which the game may call from its frame loop.
  {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    if (mode.prepareResult() != SQLITE_OK) {
      *error = message("cannot set journal mode");
      return statusFor(mode.prepareResult());
    }
    int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) {
      *error = message("cannot set journal mode");
      return statusFor(rc);
    }
    std::string got = columnText(mode.get(), 0);
    if (got != "wal") {
      Log::warning("PrefStore@" + file_,
                   "WAL journal mode not available here (got '" + got + "'); writes stay atomic but slower");
    }
  }
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    *error = message("cannot set synchronous mode");
    return statusFor(rc);
  }

  if (!tableExists) {
    if (int rc = sqlite3_exec(db_, kCreateSql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      *error = message("cannot create table");
      return statusFor(rc);
    }
  }

  if (int rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
      rc != SQLITE_OK) {
    *error = message("cannot prepare write statement");
    return statusFor(rc);
  }
  return loadRows(rows, error);
}

PrefDatabase::Status PrefDatabase::checkIntegrity(std::string* error) {
  // The full check, not quick_check: only it compares the key index with
  // the table, and a write through a stale index entry would update some
  // other row. The store is a few pages, so this costs next to nothing.
  Statement check(db_, "PRAGMA integrity_check");
  if (check.prepareResult() != SQLITE_OK) {
    *error = message("cannot read");
    return statusFor(check.prepareResult());
  }
  std::string first;
  int count = 0;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    if (count++ == 0) first = columnText(check.get(), 0);
  }
  if (rc != SQLITE_DONE) {
    *error = message("integrity check could not run");
    return statusFor(rc);
  }
  if (count != 1 || first != "ok") {
    *error = "integrity check failed: " + first;
    return Status::Corrupt;
  }
  return Status::Ok;
}

PrefDatabase::Status PrefDatabase::checkTable(bool* exists, std::string* error) {
  std::string kind;
  {
    Statement find(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (find.prepareResult() != SQLITE_OK) {
      *error = message("cannot read schema");
      return statusFor(find.prepareResult());
    }
    int rc = sqlite3_step(find.get());
    if (rc == SQLITE_ROW) {
      kind = columnText(find.get(), 0);
    } else if (rc != SQLITE_DONE) {
      *error = message("cannot read schema");
      return statusFor(rc);
    }
  }
  *exists = !kind.empty();
  if (kind.empty()) return Status::Ok;
  if (kind != "table") {
    *error = "'prefs' is a " + kind + ", not a table";
    return Status::Corrupt;
  }

  // The columns must be exactly ours, in order, with key as the only primary key.
  static const char* const kColumns[] = {"key", "type", "ivalue", "svalue"};
  Statement info(db_, "PRAGMA table_info(prefs)");
  if (info.prepareResult() != SQLITE_OK) {
    *error = message("cannot read table layout");
    return statusFor(info.prepareResult());
  }
  int n = 0;
  bool shapeOk = true;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    std::string name = columnText(info.get(), 1);
    int pk = sqlite3_column_int(info.get(), 5);
    if (n >= 4 || name != kColumns[n] || (pk != 0) != (n == 0)) shapeOk = false;
    ++n;
  }
  if (rc != SQLITE_DONE) {
    *error = message("cannot read table layout");
    return statusFor(rc);
  }
  if (!shapeOk || n != 4) {
    *error = "table 'prefs' has the wrong columns";
    return Status::Corrupt;
  }
  return Status::Ok;
}

PrefDatabase::Status PrefDatabase::loadRows(std::vector<PrefEntry>* rows, std::string* error) {
  Statement select(db_, "SELECT key, type, ivalue, svalue FROM prefs");
  if (select.prepareResult() != SQLITE_OK) {
    *error = message("cannot read preferences");
    return statusFor(select.prepareResult());
  }
  sqlite3_stmt* s = select.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      Log::warning("PrefStore@" + file_, "skipped a row whose key is not text");
      continue;
    }
    PrefEntry e;
    e.key = columnText(s, 0);
    int64_t type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : -1;
    if (type == kTypeInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
      int64_t v = sqlite3_column_int64(s, 2);
      if (v < INT32_MIN || v > INT32_MAX) {
        Log::warning("PrefStore@" + file_, "skipped '" + e.key + "': int value " + std::to_string(v) +
                                               " does not fit in 32 bits");
        continue;
      }
      e.type = PrefType::Int;
      e.intValue = static_cast<int32_t>(v);
    } else if (type == kTypeString && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
      e.type = PrefType::String;
      e.stringValue = columnText(s, 3);
    } else {
      Log::warning("PrefStore@" + file_, "skipped '" + e.key + "': unknown type or missing value (type " +
                                             columnText(s, 1) + ")");
      continue;
    }
    rows->push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) {
    *error = message("cannot read preferences");
    return statusFor(rc);
  }
  return Status::Ok;
}

bool PrefDatabase::writeInt(std::string_view key, int32_t value, std::string* error) {
  if (upsert_ == nullptr || readOnly_) {
    *error = "not open";
    return false;
  }
  if (key.size() > INT_MAX) {
    *error = "key too long";
    return false;
  }
  bindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, kTypeInt);
  sqlite3_bind_int(upsert_, 3, value);
  sqlite3_bind_null(upsert_, 4);
  return runUpsert(error);
}

bool PrefDatabase::writeString(std::string_view key, std::string_view value, std::string* error) {
  if (upsert_ == nullptr || readOnly_) {
    *error = "not open";
    return false;
  }
  if (key.size() > INT_MAX || value.size() > INT_MAX) {
    *error = "key or value too long";
    return false;
  }
  bindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, kTypeString);
  sqlite3_bind_null(upsert_, 3);
  bindText(upsert_, 4, value);
  return runUpsert(error);
}

bool PrefDatabase::runUpsert(std::string* error) {
  int rc = sqlite3_step(upsert_);
  bool ok = rc == SQLITE_DONE;
  if (!ok) *error = sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  // The bound text points into the caller's memory; drop it now.
  sqlite3_clear_bindings(upsert_);
  return ok;
}

}  // namespace tr
