// The --print-prefs listing.
#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_store_dump.h"

namespace tr {
namespace {

TEST(PrefStoreDump, EmptyStorePrintsNothing) {
  PrefStore store;
  EXPECT_EQ(formatPrefs(store), "");
}

TEST(PrefStoreDump, OneSortedLinePerKey) {
  // The store is never opened, so the values live in memory and the listing needs no file.
  PrefStore store;
  store.setInt("volume", 80);
  store.setString("car", "red hatch");
  store.setInt("best.lap.ms", -1);
  store.setString("empty", "");
  // Capital Z sorts before the lower-case keys, which shows that the order is by byte value and
  // not alphabetical without case.
  store.setInt("Zed", 2147483647);
  EXPECT_EQ(formatPrefs(store),
            "Zed\tint\t2147483647\n"
            "best.lap.ms\tint\t-1\n"
            "car\tstring\tred hatch\n"
            "empty\tstring\t\n"
            "volume\tint\t80\n");
}

TEST(PrefStoreDump, SeparatorsInsideKeysAndValuesAreEscaped) {
  PrefStore store;
  // A raw tab or newline would split a line into false fields or rows. Backslashes are doubled
  // too, so an escaped tab stays distinct from a backslash followed by the letter t.
  store.setString("a\tb", "line1\nline2\r");
  store.setString("back\\slash", "C:\\path\t!");
  EXPECT_EQ(formatPrefs(store),
            "a\\tb\tstring\tline1\\nline2\\r\n"
            "back\\\\slash\tstring\tC:\\\\path\\t!\n");
}

}  // namespace
}  // namespace tr
