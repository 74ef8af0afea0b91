/*
 * Keeps typed values in a hash map and writes changes through to a database when one is open.
 * Reads use the map alone. A setter takes its slot from slotFor(), changes it and hands it to
 * commit(), whose result becomes the slot's saved flag. That flag lets setters skip unchanged
 * values and tells save() what to retry, so it may be true only while the open file holds the
 * value. open() prepares the database in a local object and installs it only on success; without
 * one, the setters still update the map and return false.
 */
#include "platform/prefs/pref_store.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/pref_database.h"
#include "platform/prefs/pref_quarantine.h"

namespace tr {
namespace fs = std::filesystem;

// These are defaulted here, not in the header, because destroying the unique_ptr needs the
// complete PrefDatabase type, which the header only declares.
PrefStore::PrefStore() = default;
PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

bool PrefStore::open(const std::string& dir, std::string* error) {
  close();
  corruptMovedTo_.clear();
  std::string file = dir.empty() ? std::string() : (fs::path(dir) / "prefs.db").string();
  // Failures below return through this helper. close() has already run and db_ is not yet set, so
  // the store is left in memory-only mode with its old values.
  auto fail = [&](const std::string& why) {
    Log::error("PrefStore@" + (file.empty() ? std::string("(no directory)") : file),
               why + "; keeping preferences in memory only");
    if (error != nullptr) *error = why;
    return false;
  };
  if (dir.empty()) return fail("no data directory given (set TARMAC_DATA_DIR or HOME)");

  std::error_code ec;
  // A directory that already exists leaves ec clear, so ec is what decides, not the returned bool.
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create directory " + dir + ": " + ec.message());

  auto db = std::make_unique<PrefDatabase>();
  std::vector<PrefEntry> rows;
  std::string why;
  // SQLite follows a link at the store's path (or at its -wal/-shm) and
  // would keep the store wherever it leads. The link itself is moved aside,
  // as a corrupt store is (a companion alone when only it is a link); what
  // it points at is left alone.
  std::string linkTarget;
  if (std::string link = linkedStorePath(file, &linkTarget); !link.empty()) {
    std::string movedTo, moveError;
    // The link's own path is passed, not the store's. If only prefs.db-wal is a link, it becomes
    // prefs.db-wal.corrupt-<time> and prefs.db stays in place to be opened below.
    if (!moveCorruptAside(link, static_cast<int64_t>(std::time(nullptr)), &movedTo, &moveError))
      return fail(link + " is a symbolic link (to " + linkTarget + ") and could not be moved aside: " + moveError);
    Log::error("PrefStore@" + file, link + " is a symbolic link (to " + linkTarget + "); moved the link to " + movedTo +
                                        (link == file ? " and started from defaults" : ""));
    corruptMovedTo_ = movedTo;
  }
  PrefDatabase::Status status = db->open(file, &rows, &why);
  if (status == PrefDatabase::Status::Corrupt) {
    std::string movedTo, moveError;
    if (!moveCorruptAside(file, static_cast<int64_t>(std::time(nullptr)), &movedTo, &moveError))
      return fail(file + " is corrupt (" + why + ") and could not be moved aside: " + moveError);
    Log::error("PrefStore@" + file,
               file + " is corrupt (" + why + "); moved it to " + movedTo + " and started from defaults");
    corruptMovedTo_ = movedTo;
    // open() closed the database before reporting Corrupt, so the same object can be used again on
    // the path just vacated. There is one retry only: a second Corrupt ends in fail() like any
    // other bad status.
    status = db->open(file, &rows, &why);
  }
  if (status != PrefDatabase::Status::Ok) return fail("cannot open " + file + ": " + why);

  // The old values are dropped only after the last failing return, which is what lets a failed
  // open keep them.
  values_.clear();
  for (PrefEntry& row : rows) {
    Value& v = values_[std::move(row.key)];
    v.type = row.type;
    v.intValue = row.intValue;
    v.stringValue = std::move(row.stringValue);
    v.saved = true;
  }
  db_ = std::move(db);
  path_ = file;
  if (db_->readOnly())
    Log::warning("PrefStore@" + file, "cannot write " + file + " (" + db_->readOnlyReason() +
                                          "); showing the stored progress, but changes will not be saved");
  if (error != nullptr) error->clear();
  return true;
}

void PrefStore::close() {
  db_.reset();
  path_.clear();
  // With no file behind them the values count as unsaved. Otherwise setting an equal value would
  // return true early although nothing is open.
  for (auto& [key, value] : values_) value.saved = false;
}

bool PrefStore::isOpen() const { return db_ != nullptr; }

bool PrefStore::save() {
  if (db_ == nullptr || db_->readOnly()) return false;
  bool all = true;
  for (auto& [key, value] : values_) {
    // A failed commit does not end the loop, so one bad key does not keep later ones from being
    // tried.
    if (!value.saved) value.saved = commit(key, value);
    all = all && value.saved;
  }
  std::string error;
  if (!db_->checkpoint(&error)) {
    Log::warning("PrefStore@" + path_, "could not fold the write-ahead log into the file: " + error);
    return false;
  }
  return all;
}

bool PrefStore::readOnly() const { return db_ != nullptr && db_->readOnly(); }

int32_t PrefStore::getInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == Type::Int ? it->second.intValue : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == Type::String ? it->second.stringValue : std::string(def);
}

bool PrefStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefStore::Type> PrefStore::typeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.type;
}

std::vector<PrefStore::Entry> PrefStore::all() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, v] : values_) out.push_back(Entry{key, v.type, v.intValue, v.stringValue});
  // std::string compares as unsigned bytes, so this is byte order.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

// Returns the key's slot, creating it if needed, with its type set to the requested one. A new or
// retyped slot has saved false, so setting a new key to 0 is still committed even though intValue
// already is 0.
PrefStore::Value& PrefStore::slotFor(std::string_view key, Type type) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Value{}).first;
    it->second.type = type;
    return it->second;
  }
  Value& v = it->second;
  if (v.type != type) {
    std::string message = "'";
    message.append(key);
    message.append("' held ").append(prefTypeName(v.type)).append(", now replaced by ").append(prefTypeName(type));
    Log::warning("PrefStore@" + (path_.empty() ? std::string("(memory)") : path_), message);
    // Resetting the whole slot drops the old type's payload along with the saved flag.
    v = Value{};
    v.type = type;
  }
  return v;
}

bool PrefStore::setInt(std::string_view key, int32_t value) {
  Value& v = slotFor(key, Type::Int);
  // Equality alone is not enough to skip the write: after a failed commit, setting the same value
  // again retries it.
  if (v.saved && v.intValue == value) return true;
  v.intValue = value;
  v.saved = commit(key, v);
  return v.saved;
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
  Value& v = slotFor(key, Type::String);
  if (v.saved && v.stringValue == value) return true;
  v.stringValue.assign(value);
  v.saved = commit(key, v);
  return v.saved;
}

// Writes one value without touching its saved flag; callers store the result there. Having no
// database returns false without a log line.
bool PrefStore::commit(std::string_view key, Value& value) {
  if (db_ == nullptr || db_->readOnly()) return false;  // a read-only store said so once, at open()
  std::string error;
  bool ok = value.type == Type::Int ? db_->writeInt(key, value.intValue, &error)
                                    : db_->writeString(key, value.stringValue, &error);
  if (!ok) {
    Log::error("PrefStore@" + path_,
               "could not save '" + std::string(key) + "': " + error + " (kept in memory for this run)");
  }
  return ok;
}

}  // namespace tr
