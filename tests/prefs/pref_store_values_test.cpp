// Reading and writing values: defaults, types, persistence across reopen,
// odd keys and the sorted listing.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "prefs/pref_test_util.h"

namespace tr {
namespace {

// Checks what a PrefStore gives back to its caller, first from the store that did the writing and
// then from a new object opened on the same directory. Several tests loop over two passes with
// reopen() between them, so a value held only in memory passes the first and fails the second. The
// fixture shares one temporary directory and one store; reopen() swaps the store in place and
// leaves the directory alone. gtest builds a new fixture for each test, so keys do not carry over.
class PrefStoreValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // TempDir leaves its path empty when the directory could not be made, so this stops the test
    // before open() is tried on an empty path.
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(store_.open(dir_.path()));
  }
  // Closes the store and opens the same directory again in a new object.
  void reopen() {
    store_.close();
    // Replacing the object drops what it held in memory, so later reads can only be served from
    // the directory.
    store_ = PrefStore();
    // A failed ASSERT returns from reopen() alone; the calling test carries on and fails at its
    // own checks.
    ASSERT_TRUE(store_.open(dir_.path()));
  }

  // Declared before the store and so destroyed after it: the directory is removed once nothing
  // uses it.
  testing::TempDir dir_;
  PrefStore store_;
};

TEST_F(PrefStoreValues, AbsentKeysReadTheDefault) {
  PrefStore memoryOnly;
  // One store has a file behind it and one was never opened; the defaults must be the same. The
  // const pointer also makes the compiler insist that these reads are const methods.
  for (const PrefStore* store : {&store_, &memoryOnly}) {
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getInt("missing", -42), -42);
    EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->has("missing"));
    EXPECT_EQ(store->typeOf("missing"), std::nullopt);
    // Checked after the lookups, so it also shows that asking for a key with a default does not
    // create it.
    EXPECT_TRUE(store->all().empty());
  }
}

TEST_F(PrefStoreValues, IntsRoundTripThroughTheFile) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"zero", 0}, {"one", 1}, {"minus", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"coins", 123456}};
  for (const auto& [key, value] : cases) EXPECT_TRUE(store_.setInt(key, value)) << key;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [key, value] : cases) {
      // The default 77 is none of the stored values, so a lost key cannot pass for a stored one,
      // not even for zero.
      EXPECT_EQ(store_.getInt(key, 77), value) << key << " pass " << pass;
      EXPECT_EQ(store_.typeOf(key), PrefStore::Type::Int) << key;
    }
    reopen();
  }
}

TEST_F(PrefStoreValues, StringsRoundTripThroughTheFile) {
  // The "nul" value needs its explicit length: 6 letters, the NUL and 5 letters make 12 bytes,
  // where a plain literal would end at "before".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"name", "Player One"},
      {"utf8", "Z\xc3\xbcrich \xe2\x86\x92 \xf0\x9f\x9a\x97"},
      {"nul", std::string("before\0after", 12)},
      {"sql", "'); DROP TABLE prefs; --"},
      {"long", std::string(200000, 'x')},
  };
  for (const auto& [key, value] : cases) EXPECT_TRUE(store_.setString(key, value)) << key;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [key, value] : cases) {
      // A default that is not empty tells a stored empty string from an absent key.
      EXPECT_EQ(store_.getString(key, "default"), value) << key << " pass " << pass;
      EXPECT_EQ(store_.typeOf(key), PrefStore::Type::String) << key;
    }
    reopen();
  }
}

TEST_F(PrefStoreValues, ReadingTheOtherTypeGivesTheDefault) {
  store_.setInt("count", 5);
  store_.setString("name", "abc");
  // A read of the wrong type neither converts the value nor removes it: 5 does not come back as
  // "5", and has() still finds both keys below.
  EXPECT_EQ(store_.getString("count"), "");
  EXPECT_EQ(store_.getString("count", "d"), "d");
  EXPECT_EQ(store_.getInt("name"), 0);
  EXPECT_EQ(store_.getInt("name", 9), 9);
  EXPECT_TRUE(store_.has("count"));
  EXPECT_TRUE(store_.has("name"));
}

TEST_F(PrefStoreValues, WritingTheOtherTypeReplacesTheKeyWithAWarning) {
  store_.setInt("slot", 3);
  {
    LogCapture log;
    EXPECT_TRUE(store_.setString("slot", "three"));
    EXPECT_TRUE(log.contains("slot", LogLevel::Warning));
  }
  EXPECT_EQ(store_.typeOf("slot"), PrefStore::Type::String);
  EXPECT_EQ(store_.getInt("slot", -1), -1);
  reopen();
  EXPECT_EQ(store_.getString("slot"), "three");
  EXPECT_EQ(store_.getInt("slot", -1), -1);

  {
    // A second capture, so the warning from the first change of type cannot satisfy this check.
    LogCapture log;
    EXPECT_TRUE(store_.setInt("slot", 4));
    EXPECT_TRUE(log.contains("slot", LogLevel::Warning));
  }
  reopen();
  EXPECT_EQ(store_.typeOf("slot"), PrefStore::Type::Int);
  EXPECT_EQ(store_.getInt("slot"), 4);
  EXPECT_EQ(store_.getString("slot", "none"), "none");
  // One entry after two changes of type: the key is replaced, not kept once per type.
  EXPECT_EQ(store_.all().size(), 1u);
}

TEST_F(PrefStoreValues, LatestWriteWinsAfterReopen) {
  for (int i = 0; i < 20; ++i) store_.setInt("laps", i);
  store_.setString("car", "red");
  store_.setString("car", "blue");
  store_.setInt("same", 8);
  EXPECT_TRUE(store_.setInt("same", 8));  // unchanged, still reported as saved
  reopen();
  EXPECT_EQ(store_.getInt("laps"), 19);
  EXPECT_EQ(store_.getString("car"), "blue");
  EXPECT_EQ(store_.getInt("same"), 8);
  EXPECT_EQ(store_.all().size(), 3u);
}

TEST_F(PrefStoreValues, KeysWithSqlAndOddBytesStayDistinct) {
  // These are pieces of SQL, pattern and parameter signs, and near twins that differ only in case
  // or in a byte after a NUL. The length 11 takes 3 letters, the NUL, 6 characters and the
  // literal's own closing NUL, so a key cut at its first NUL would merge the two.
  const std::vector<std::string> keys = {
      "'",
      "\"",
      "''",
      "a'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "Robert\"); DELETE FROM prefs WHERE (\"1\"=\"1",
      "%",
      "_",
      "?1",
      ":name",
      "key with spaces",
      "",
      "\x01\x7f\xff",
      std::string("nul\0in key", 11),
      std::string("nul\0in kez", 11),
      "Key",
      "key",
      "KEY",
      std::string(5000, 'k'),
  };
  // Each key gets its own number, so if two keys were merged, the earlier one would read the later
  // one's value.
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store_.setInt(keys[i], static_cast<int32_t>(i) + 100));
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(store_.all().size(), keys.size()) << "pass " << pass;
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(store_.getInt(keys[i], -1), static_cast<int32_t>(i) + 100) << "key #" << i << " pass " << pass;
    reopen();
  }
}

TEST_F(PrefStoreValues, AllListsEntriesSortedByBytes) {
  store_.setInt("b", 2);
  store_.setString("\xc3\xa9t\xc3\xa9", "summer");  // high bytes sort after ASCII
  store_.setInt("B", 1);
  store_.setString("a", "first");
  // "a" comes before this key as its prefix, and "ab" comes after it because 0x01 is less than
  // 'b'.
  store_.setInt("a\x01", 3);
  store_.setInt("ab", 4);
  store_.setInt("", 0);

  // Bytes compare as unsigned: 'B' (0x42) is before 'a' (0x61), and 0xc3 is last, where a signed
  // comparison would put it ahead of the letters.
  const std::vector<std::string> order = {"", "B", "a", "a\x01", "ab", "b", "\xc3\xa9t\xc3\xa9"};
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<PrefStore::Entry> all = store_.all();
    ASSERT_EQ(all.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(all[i].key, order[i]) << i << " pass " << pass;
    EXPECT_EQ(all[2].type, PrefStore::Type::String);
    EXPECT_EQ(all[2].stringValue, "first");
    EXPECT_EQ(all[1].type, PrefStore::Type::Int);
    EXPECT_EQ(all[1].intValue, 1);
    EXPECT_EQ(all[6].stringValue, "summer");
    reopen();
  }
}

TEST_F(PrefStoreValues, ClosedStoreKeepsValuesInMemoryButReportsWritesUnsaved) {
  store_.setInt("kept", 1);
  store_.close();
  EXPECT_TRUE(store_.path().empty());
  EXPECT_FALSE(store_.isOpen());
  EXPECT_EQ(store_.getInt("kept"), 1);
  // The value is unchanged, yet the answer is false: with the store closed, even a repeated write
  // does not count as saved.
  EXPECT_FALSE(store_.setInt("kept", 1));
  EXPECT_FALSE(store_.setInt("later", 2));
  EXPECT_EQ(store_.getInt("later"), 2);

  PrefStore fresh;
  ASSERT_TRUE(fresh.open(dir_.path()));
  EXPECT_EQ(fresh.getInt("kept"), 1);
  EXPECT_FALSE(fresh.has("later"));
}

// Going to the background: save() leaves everything in the file itself
// (the write-ahead log emptied), so a phone that kills the app loses nothing.
TEST_F(PrefStoreValues, SaveFoldsEveryValueIntoTheFile) {
  store_.setInt("Coins", 250);
  store_.setString("Car", "red");
  EXPECT_TRUE(store_.save());
  std::error_code ec;
  // This overload does not throw; for a missing file it returns the largest value, which fails the
  // check and prints the reason. The size is read before reopen(), because closing could empty the
  // log by itself.
  EXPECT_EQ(std::filesystem::file_size(dir_.file("prefs.db-wal"), ec), 0u) << ec.message();
  reopen();
  EXPECT_EQ(store_.getInt("Coins"), 250);
  EXPECT_EQ(store_.getString("Car"), "red");
  PrefStore memoryOnly;
  EXPECT_FALSE(memoryOnly.save()) << "nothing to save to";
}

}  // namespace
}  // namespace tr
