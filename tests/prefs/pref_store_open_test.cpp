// Opening the store: damaged files moved aside, rows that make no sense,
// directories and files that cannot be used, and writes that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/pref_quarantine.h"
#include "platform/prefs/pref_store.h"
#include "prefs/pref_test_util.h"

namespace tr {
namespace {
namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Returns void because ASSERT macros need that. A failed assertion therefore only leaves this
// function, and the caller carries on.
void execSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The message is copied before sqlite3_free releases it, and the database is closed before the
  // final assertion, so a failing statement leaves no connection open on the file.
  std::string message = err != nullptr ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Unsigned
// arithmetic wraps by definition, and the byte comes from bits 16 to 23 because the low bits of
// such a generator repeat quickly.
std::string garbage(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

// A real store of several pages, closed so everything is in the main file.
void writeRealStore(const std::string& dir) {
  PrefStore store;
  ASSERT_TRUE(store.open(dir));
  // 300 values of 200 bytes make 60000 bytes, more than 14 pages of 4096, which leaves enough
  // pages for the cases that smash or cut the file.
  for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// One way of damaging a store: make fills an empty directory, and the test then opens it.
struct CorruptCase {
  const char* name;
  std::function<void(const TempDir&)> make;
};

const std::vector<CorruptCase>& corruptCases() {
  static const std::vector<CorruptCase> cases = {
      {"garbage bytes", [](const TempDir& d) { writeFile(d.file("prefs.db"), garbage(8192, 1)); }},
      {"garbage with garbage wal and shm",
       [](const TempDir& d) {
         writeFile(d.file("prefs.db"), garbage(5000, 2));
         writeFile(d.file("prefs.db-wal"), garbage(3000, 3));
         writeFile(d.file("prefs.db-shm"), garbage(32768, 4));
       }},
      {"sqlite header then garbage",
       [](const TempDir& d) { writeFile(d.file("prefs.db"), std::string("SQLite format 3\0", 16) + garbage(8176, 5)); }},
      {"smashed pages",
       [](const TempDir& d) {
         writeRealStore(d.path());
         std::string bytes = readFile(d.file("prefs.db"));
         // Guards the replacement below, which covers bytes 4096 to 16383. The first page stays
         // whole, so the file still begins like a proper database and the damage lies deeper.
         ASSERT_GT(bytes.size(), 4u * 4096u);
         bytes.replace(4096, 3 * 4096, garbage(3 * 4096, 6));
         writeFile(d.file("prefs.db"), bytes);
       }},
      {"truncated",
       [](const TempDir& d) {
         writeRealStore(d.path());
         // Two whole pages remain, so the header is intact but the pages it refers to are gone.
         fs::resize_file(d.file("prefs.db"), 2 * 4096);
       }},
      {"table of the wrong shape",
       [](const TempDir& d) { execSql(d.file("prefs.db"), "CREATE TABLE prefs(a TEXT, b INTEGER); INSERT INTO prefs VALUES('x', 1);"); }},
      {"prefs is a view", [](const TempDir& d) { execSql(d.file("prefs.db"), "CREATE VIEW prefs AS SELECT 1 AS key;"); }},
  };
  return cases;
}

TEST(PrefStoreOpen, CorruptFileIsMovedAsideAndStoreStartsFromDefaults) {
  for (const CorruptCase& c : corruptCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    // An assertion that fails inside make returns only from the lambda or helper, so the test has
    // to stop itself here.
    if (HasFatalFailure()) return;
    const std::string file = dir.file("prefs.db");
    // Read before open, which moves the file away; the moved copy must match these bytes exactly.
    const std::string before = readFile(file);
    const bool hadWal = fs::exists(file + "-wal");

    LogCapture log;
    PrefStore store;
    // Starts non-empty to prove that a successful open clears it, even when a corrupt file was
    // found on the way.
    std::string error = "untouched";
    ASSERT_TRUE(store.open(dir.path(), &error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(store.path(), file);

    const std::string moved = store.corruptFileMovedTo();
    // rfind with position 0 is a prefix test: only a match at the very start returns 0.
    ASSERT_EQ(moved.rfind(file + ".corrupt-", 0), 0u) << moved;
    EXPECT_EQ(readFile(moved), before);
    // SQLite pairs a -wal with its database by name, so the old one has to travel with the moved
    // file and not stay beside the new store.
    if (hadWal) {
      EXPECT_TRUE(fs::exists(moved + "-wal"));
    }
    EXPECT_TRUE(log.contains(file + " is corrupt", LogLevel::Error));
    EXPECT_TRUE(log.contains(moved, LogLevel::Error));

    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(store.getInt("key1", 5), 5);
    EXPECT_TRUE(store.setInt("fresh", 11));

    // Opened while the first store is still open, so the value must already be in the file and not
    // wait for a close.
    PrefStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_TRUE(again.corruptFileMovedTo().empty());
    EXPECT_EQ(again.getInt("fresh"), 11);
    EXPECT_EQ(again.all().size(), 1u);
  }
}

TEST(PrefStoreOpen, MovingAsideNeverOverwritesAnEarlierCorruptFile) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  std::vector<std::string> moved;
  for (int i = 0; i < 3; ++i) {
    writeFile(file, "copy " + std::to_string(i));
    if (i == 1) writeFile(file + "-wal", "wal 1");
    std::string to, error;
    // The time is passed in and stays the same, which forces the names to collide: the second and
    // third moves must take the endings .2 and .3. The contents are plain text, so the move does
    // not depend on the file being a database.
    ASSERT_TRUE(moveCorruptAside(file, 1700000000, &to, &error)) << error;
    moved.push_back(to);
  }
  EXPECT_EQ(moved[0], file + ".corrupt-1700000000");
  EXPECT_EQ(moved[1], file + ".corrupt-1700000000.2");
  EXPECT_EQ(moved[2], file + ".corrupt-1700000000.3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readFile(moved[i]), "copy " + std::to_string(i));
  EXPECT_EQ(readFile(moved[1] + "-wal"), "wal 1");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file + "-wal"));

  std::string to, error;
  EXPECT_FALSE(moveCorruptAside(dir.file("absent.db"), 1, &to, &error));
  EXPECT_NE(error.find("absent.db"), std::string::npos);
}

TEST(PrefStoreOpen, RowsThatMakeNoSenseAreSkippedWithAWarning) {
  TempDir dir;
  {
    PrefStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("good", 5);
    store.setString("text", "fine");
  }
  // The block above has closed the store, so these rows go in behind its back. Good rows pair type
  // 1 with an integer or type 2 with text; each row here breaks that in one way. 1099511627776 is
  // 2 to the power 40, too large for 32 bits.
  execSql(dir.file("prefs.db"),
          "INSERT INTO prefs VALUES('unknown', 7, 1, 'x');"
          "INSERT INTO prefs VALUES('too big', 1, 1099511627776, NULL);"
          "INSERT INTO prefs VALUES('int without value', 1, NULL, NULL);"
          "INSERT INTO prefs VALUES('string as blob', 2, NULL, X'00ff');"
          "INSERT INTO prefs VALUES('type as text', 'int', 3, NULL);");

  LogCapture log;
  PrefStore store;
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_TRUE(store.corruptFileMovedTo().empty());
  EXPECT_EQ(store.getInt("good"), 5);
  EXPECT_EQ(store.getString("text"), "fine");
  // Only the two good rows count: one bad row costs its own key, not the whole file.
  EXPECT_EQ(store.all().size(), 2u);
  for (const char* key : {"unknown", "too big", "int without value", "string as blob", "type as text"}) {
    EXPECT_FALSE(store.has(key)) << key;
    EXPECT_TRUE(log.contains(std::string("'") + key + "'", LogLevel::Warning)) << key;
  }

  // Such a key can be written again normally.
  EXPECT_TRUE(store.setInt("unknown", 8));
  PrefStore again;
  ASSERT_TRUE(again.open(dir.path()));
  EXPECT_EQ(again.getInt("unknown"), 8);
}

TEST(PrefStoreOpen, UnusableLocationLeavesTheStoreInMemory) {
  TempDir dir;
  writeFile(dir.file("plain-file"), "x");
  fs::create_directory(dir.file("db-is-dir"));
  fs::create_directory(dir.file("db-is-dir/prefs.db"));
  struct Case {
    const char* name;
    std::string dir;
  };
  const std::vector<Case> cases = {
      {"parent is a file", dir.file("plain-file/sub/dir")},
      {"directory is a file", dir.file("plain-file")},
      {"prefs.db is a directory", dir.file("db-is-dir")},
      {"empty directory name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefStore store;
    // Set before open to check that a failed open keeps the values already in memory.
    store.setInt("before", 1);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(store.open(c.dir, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.contains("in memory only", LogLevel::Error));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(store.corruptFileMovedTo().empty());

    EXPECT_EQ(store.getInt("before"), 1);
    // The setters return false because nothing was saved, yet the values can be read back for the
    // rest of the run.
    EXPECT_FALSE(store.setInt("n", 3));
    EXPECT_FALSE(store.setString("s", "t"));
    EXPECT_EQ(store.getInt("n"), 3);
    EXPECT_EQ(store.getString("s"), "t");
  }
  // A directory in the way is not mistaken for a damaged file.
  EXPECT_TRUE(fs::is_directory(dir.file("db-is-dir/prefs.db")));
}

// Child-side body of the failing-write test: a file size limit makes the
// next large write fail as a full disk would. Returns 0 when all went as
// expected, else the number of the first check that did not.
int writeUnderFileSizeLimit(const std::string& dir) {
  PrefStore store;
  if (!store.open(dir)) return 1;
  if (!store.setInt("before", 1)) return 2;
  struct stat st{};
  // The -wal is there while the store is open, and its present size becomes the limit.
  if (stat((dir + "/prefs.db-wal").c_str(), &st) != 0) return 3;
  // By default SIGXFSZ would kill the process; ignored, it lets the write fail with an error the
  // store can report.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered. The 1 MiB value below cannot fit without growing a file past
  // it.
  limit.rlim_cur = static_cast<rlim_t>(st.st_size);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;

  LogCapture log;
  const std::string big(1 << 20, 'b');
  if (store.setString("big key", big)) return 5;
  if (!log.contains("'big key'", LogLevel::Error)) return 6;
  if (store.getString("big key") != big) return 7;
  if (store.setString("big key", big)) return 8;  // an unsaved value is retried, not assumed saved
  if (store.getInt("before") != 1) return 9;
  return 0;
}

TEST(PrefStoreOpen, FailedWriteIsLoggedAndKeptInMemoryOnly) {
  TempDir dir;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The size limit and the ignored signal apply to a whole process, so they are confined to a
  // child. _exit skips destructors, so the child does not delete the directory the parent still
  // needs.
  if (pid == 0) _exit(writeUnderFileSizeLimit(dir.path()));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check number that failed in the child";

  // Reopened without the limit: the earlier value was saved, and the failed one left no trace on
  // disk.
  PrefStore store;
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_EQ(store.getInt("before"), 1);
  EXPECT_FALSE(store.has("big key"));
}

}  // namespace
}  // namespace tr
