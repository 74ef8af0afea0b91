// Stores the game cannot use as usual: a FIFO (or other non-regular file)
// where the store or its companions belong is refused without being read;
// a store that cannot be written is read as it is, its progress shown, and
// the player told once that changes will not be saved; balances stop at the
// 32-bit limits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "level/ItemManager.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "prefs/pref_test_util.h"
#include "state/pref_keys.h"
#include "support/run_binary.h"
#include "support/test_engine.h"

namespace tr {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

TEST(PrefStoreHostile, AFifoInPlaceOfTheStoreOrItsCompanionsIsRefusedUnread) {
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    if (std::string(name) != "prefs.db") {
      PrefStore s;
      ASSERT_TRUE(s.open(dir.path()));
      s.setInt("Coins", 5);
    }
    fs::remove(dir.file(name));
    ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0644), 0);
    PrefStore store;
    LogCapture log;
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.open(dir.path(), &error));  // a plain open() of the FIFO would block for ever
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(log.contains("in memory only", LogLevel::Error));
    EXPECT_TRUE(fs::is_fifo(dir.file(name))) << "left where it is";
    EXPECT_TRUE(store.setInt("n", 1) == false && store.getInt("n") == 1);
  }
}

TEST(PrefStoreHostile, PrintPrefsOnAFifoAnswersAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("prefs.db").c_str(), 0644), 0);
  int rc = 0;
  std::string out = test::runTarmac("timeout 60", "--print-prefs --data-dir " + dir.path(), rc);
  EXPECT_EQ(rc, 1) << out;  // 124 would be the timeout; 1: there is no store to print
  EXPECT_NE(out.find("is not a regular file"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// Runs `body` in a child that cannot write `dir` (as "nobody" when we are
// root, whom permissions do not stop); returns the child's exit code.
int asReader(const std::string& dir, const std::function<int()>& body) {
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    for (auto& e : fs::directory_iterator(dir))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

int readOnlyChecks(const std::string& dir) {
  PrefStore store;
  LogCapture log;
  if (!store.open(dir)) return 1;
  if (!store.readOnly()) return 2;
  if (store.getInt("LevelPassed0") != 42 || store.getString("Control") != "Tilt") return 3;
  if (store.setInt("Coins", 1) || store.setInt("Coins", 2) || store.setString("Control", "Buttons")) return 4;
  if (store.getInt("Coins") != 2) return 5;  // kept in memory for the run
  int told = 0;
  for (auto& l : log.lines())
    if (l.message.find("changes will not be saved") != std::string::npos) ++told;
  if (told != 1) return 6;
  for (auto& l : log.lines())
    if (l.level == LogLevel::Error) return 7;  // no error per write
  return 0;
}

TEST(PrefStoreHostile, AStoreThatCannotBeWrittenIsReadAsItIsAndSaysSoOnce) {
  TempDir dir;
  {
    PrefStore s;
    ASSERT_TRUE(s.open(dir.path()));
    s.setInt("LevelPassed0", 42);
    s.setString("Control", "Tilt");
  }
  ASSERT_FALSE(fs::exists(dir.file("prefs.db-shm"))) << "closed cleanly: only the main file";
  EXPECT_EQ(asReader(dir.path(), [&] { return readOnlyChecks(dir.path()); }), 0) << "check number that failed";
  PrefStore again;
  ASSERT_TRUE(again.open(dir.path()));
  EXPECT_FALSE(again.readOnly());
  EXPECT_EQ(again.getInt("Coins", -1), -1) << "nothing was written";
}

TEST(PrefStoreHostile, AStoreKilledThenReadOnlyStillShowsItsLastWrites) {
  TempDir dir;
  pid_t pid = fork();
  if (pid == 0) {
    PrefStore s;
    if (!s.open(dir.path())) _exit(1);
    s.setInt("LevelPassed0", 42);
    s.setString("Control", "Tilt");
    _exit(0);  // as if killed: the writes are in the -wal only
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(dir.file("prefs.db-wal")));
  EXPECT_EQ(asReader(dir.path(), [&] { return readOnlyChecks(dir.path()); }), 0) << "check number that failed";
}

TEST(PrefStoreHostile, TheProgramShowsAReadOnlyStoreAndTellsOnce) {
  TempDir dir;
  int rc = 0;
  test::runTarmac("", "--headless --frames 1 --set-int LevelPassed0=7 --data-dir " + dir.path(), rc);
  ASSERT_EQ(rc, 0);
  // The reader account may not reach the build tree (a checkout in a private
  // folder): it runs a copy of the program with its assets beside it.
  TempDir prog;
  fs::copy_file(TR_RUN_BINARY, prog.file("tarmac-run"));
  fs::copy(TR_ASSET_DIR, prog.file("assets"), fs::copy_options::recursive);
  for (auto& e : fs::recursive_directory_iterator(prog.path()))
    fs::permissions(e.path(), fs::perms::others_read | (e.is_directory() ? fs::perms::others_exec : fs::perms::none),
                    fs::perm_options::add);
  fs::permissions(prog.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const std::string binary = prog.file("tarmac-run");
  std::string out, again;
  EXPECT_EQ(asReader(dir.path(),
                     [&] {
                       int r1 = 0, r2 = 0;
                       out = test::runTarmac("", "--print-prefs --data-dir " + dir.path(), r1, true, binary);
                       again = test::runTarmac("", "--headless --frames 30 --set-int Coins=5 --data-dir " + dir.path(),
                                               r2, true, binary);
                       // the child's strings do not reach the parent: check here
                       bool ok = r1 == 0 && out.find("LevelPassed0\tint\t7") != std::string::npos &&
                                 out.find("changes will not be saved") != std::string::npos;
                       // --set-int stores nothing on a read-only store: it says so in one line and fails
                       bool refused = r2 == 1 && std::count(again.begin(), again.end(), '\n') == 1 &&
                                      again.find("--set-int Coins: the preference store") != std::string::npos &&
                                      again.find("is read-only; nothing was stored") != std::string::npos;
                       return ok ? (refused ? 0 : 2) : 1;
                     }),
            0);
  PrefStore store;
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_EQ(store.getInt("LevelPassed0"), 7);
  EXPECT_FALSE(store.has("Coins"));
}

struct AddCase {
  int32_t start, delta, expected;
};

TEST(Balances, AddsStopAtThe32BitLimits) {
  test::TestEngine t;
  const AddCase cases[] = {{INT32_MAX, 1, INT32_MAX},        {INT32_MAX - 50, 100, INT32_MAX}, {INT32_MIN, -1, INT32_MIN},
                           {INT32_MIN + 5, -100, INT32_MIN}, {INT32_MAX, INT32_MIN, -1},       {100, -30, 70}};
  for (const AddCase& c : cases) {
    t.engine->prefs().setInt(keys::Currency, c.start);
    EXPECT_EQ(Prefs::addInt(keys::Currency, c.delta), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(t.engine->prefs().getInt(keys::Currency), c.expected);
  }
}

TEST(Balances, ACoinPickupOnAFullBalanceKeepsItFull) {
  test::TestEngine t;
  t.writeScene("S", {{"objects", {{{"name", "Items"}, {"components", {{{"type", "ItemManager"}}}}}}}});
  t.setScenes({"S"});
  t.engine->prefs().setInt(keys::Coins, INT32_MAX - 10);
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  auto* items = t.world().find("Items")->getComponent<ItemManager>();
  items->AddScore(100);
  items->AddScore(100);
  EXPECT_EQ(t.engine->prefs().getInt(keys::Coins), INT32_MAX);
  EXPECT_EQ(items->TotalScore, INT32_MAX);
  t.frames(200);  // the periodic store keeps it
  EXPECT_EQ(t.engine->prefs().getInt(keys::Coins), INT32_MAX);
}

}  // namespace
}  // namespace tr
