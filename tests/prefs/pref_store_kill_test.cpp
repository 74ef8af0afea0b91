// A process killed mid-write: the store must open cleanly afterwards and hold
// every write the process saw finish, plus at most the one in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "prefs/pref_test_util.h"

namespace tr {
namespace {

// Child: continues the counter from the store and reports each finished
// step through the pipe. Each step writes n = i, then s = "i", then one of
// sixteen side keys, so a reopened store can be checked for order.
[[noreturn]] void writeForever(const std::string& dir, int reportFd) {
  PrefStore store;
  if (!store.open(dir)) _exit(2);
  for (int32_t i = store.getInt("n") + 1;; ++i) {
    if (!store.setInt("n", i)) _exit(3);
    if (!store.setString("s", std::to_string(i))) _exit(4);
    if (!store.setString("side" + std::to_string(i % 16), std::string(static_cast<size_t>(i % 97), 'v'))) _exit(5);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(6);
  }
}

// Reads reports until `want` have arrived (or the pipe ends); returns the last one seen, or `last`.
int32_t readReports(int fd, int want, int32_t last, int* got) {
  int32_t buf[256];
  while (*got < want || want < 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Four-byte writes into a pipe are atomic, so reads come in whole reports.
    int count = static_cast<int>(n / static_cast<ssize_t>(sizeof(int32_t)));
    last = buf[count - 1];
    *got += count;
  }
  return last;
}

TEST(PrefStoreKill, EveryReportedWriteSurvivesSigkill) {
  testing::TempDir dir;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> stepsBeforeKill(0, 300);
  int32_t committed = 0;  // lowest n the store may hold now

  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writeForever(dir.path(), fds[1]);
    }
    close(fds[1]);
    int got = 0;
    int32_t last = readReports(fds[0], stepsBeforeKill(rng), committed, &got);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    last = readReports(fds[0], -1, last, &got);  // what it reported before dying
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(store.corruptFileMovedTo().empty());
    EXPECT_FALSE(log.contains("", LogLevel::Error));
    EXPECT_FALSE(log.contains("", LogLevel::Warning));

    const int32_t n = store.getInt("n");
    EXPECT_GE(n, last);
    EXPECT_LE(n, last + 1);  // the step in flight may have landed its first write
    if (n > 0) {
      const int32_t s = std::stoi(store.getString("s", "-1"));
      EXPECT_TRUE(s == n || s == n - 1) << "n=" << n << " s=" << s;
    }
    for (const PrefStore::Entry& e : store.all()) {
      if (e.key.rfind("side", 0) != 0) continue;
      EXPECT_EQ(e.type, PrefStore::Type::String);
      EXPECT_LT(e.stringValue.size(), 97u);
    }
    committed = n;
  }
  EXPECT_GT(committed, 50);
}

}  // namespace
}  // namespace tr
