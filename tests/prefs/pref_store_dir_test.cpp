// Where the store lives: explicit directory, then the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace tr {
namespace {

// Sets or unsets one environment variable and restores it afterwards.
class EnvVar {
 public:
  // A null value unsets the variable and "" sets it to empty, two states the table tells apart.
  // The old value is copied before the change because getenv's pointer may not survive it.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // With no old value the variable is unset, not set to empty, so absence is restored as absence.
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Not copied: the name has to outlive the guard.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefStoreDir, ResolvesByPrecedence) {
  struct Case {
    const char* what;
    std::string explicitDir;
    const char* dataDir;  // nullptr = unset
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // Each row drops or spoils the source that won before it. "/xdg/" must give "/xdg/tarmac-run"
  // with a single slash, while the relative "xdg" is passed over and HOME supplies the path.
  const std::vector<Case> cases = {
      {"explicit wins", "/explicit", "/data", "/xdg", "/home/me", "/explicit"},
      {"relative explicit kept as given", "rel/dir", "/data", "/xdg", "/home/me", "rel/dir"},
      {"TARMAC_DATA_DIR next", "", "/data", "/xdg", "/home/me", "/data"},
      {"empty TARMAC_DATA_DIR ignored", "", "", "/xdg", "/home/me", "/xdg/tarmac-run"},
      {"XDG_DATA_HOME next", "", nullptr, "/xdg", "/home/me", "/xdg/tarmac-run"},
      {"XDG_DATA_HOME with trailing slash", "", nullptr, "/xdg/", "/home/me", "/xdg/tarmac-run"},
      {"relative XDG_DATA_HOME ignored", "", nullptr, "xdg", "/home/me", "/home/me/.local/share/tarmac-run"},
      {"HOME last", "", nullptr, nullptr, "/home/me", "/home/me/.local/share/tarmac-run"},
      {"nothing set", "", nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // All three variables are set or unset for each case, so nothing from the caller's environment
    // can decide the result.
    EnvVar dataDir("TARMAC_DATA_DIR", c.dataDir);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(PrefStore::resolveDir(c.explicitDir), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tr
