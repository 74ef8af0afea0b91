// Assets read from a folder or a zip archive through one interface: the two
// forms read the same bytes, neither lets a path leave its root, and a
// broken or hostile archive is one clear message naming it and the entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/asset_archive.h"
#include "platform/core/asset_source.h"
#include "support/zip_writer.h"

namespace tr::test {
namespace {
namespace fs = std::filesystem;

// Makes the parent folders first, so callers can name nested paths. Binary mode keeps the bytes
// exactly as given.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds one set of files twice, as a folder and as a zip made from that folder, so each test can
// put the same questions to both forms.
class AssetSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tarmac-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::string picture;
    // 7919 is odd, so its multiples run through all 256 byte values before they repeat: i = 0
    // gives 0, i = 1 gives 239.
    for (int i = 0; i < 5000; ++i) picture += char((i * 7919) & 0xFF);  // binary, NULs included
    // The set covers the awkward cases: b.json is listed before a.json to test sorting,
    // deep/c.json lies one folder further down, and empty.txt has no bytes at all.
    files = {{"scenes/build.json", R"({"scenes": ["Menu"]})"},
             {"materials/b.json", std::string(20000, 'b')},  // deflates well
             {"materials/a.json", "{}"},
             {"materials/deep/c.json", "{}"},
             {"textures/t.png", picture},
             {"empty.txt", ""}};
    for (auto& [rel, bytes] : files) writeFile(root / "folder" / rel, bytes);
    // Lies beside the folder, not in it, so ../secret names a file that exists. A refusal then
    // comes from the path rule and not from a missing file.
    writeFile(root / "secret", "outside the root");
    ZipWriter zip;
    zip.addFolder(root / "folder");
    writeFile(root / "assets.zip", zip.finish());
  }
  void TearDown() override { fs::remove_all(root); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers must
  // check the result before they use it.
  std::shared_ptr<const AssetSource> open(const fs::path& p) {
    std::string err;
    auto s = AssetSource::open(p.string(), &err);
    EXPECT_TRUE(s) << err;
    return s;
  }
  fs::path root;
  std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(AssetSourceTest, AFolderAndItsArchiveReadTheSame) {
  for (const fs::path& where : {root / "folder", root / "assets.zip"}) {
    SCOPED_TRACE(where.string());
    auto s = open(where);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->isArchive(), where.extension() == ".zip");
    for (auto& [rel, bytes] : files) {
      // Starts with other text so that reading empty.txt has to clear it.
      std::string out = "old", err;
      EXPECT_EQ(s->read(rel, kMaxAssetBytes, out, &err), ReadStatus::Ok) << rel << ": " << err;
      EXPECT_EQ(out, bytes) << rel;
      EXPECT_TRUE(s->exists(rel)) << rel;
    }
    // materials/deep/c.json must not appear: the listing does not go down into subfolders.
    EXPECT_EQ(s->list("materials"), (std::vector<std::string>{"a.json", "b.json"})) << "files only, sorted";
    EXPECT_EQ(s->list("nowhere"), std::vector<std::string>{});
    EXPECT_FALSE(s->exists("materials")) << "a folder is not a file";
    std::string out = "kept", err;
    EXPECT_EQ(s->read("scenes/Nope.json", kMaxAssetBytes, out, &err), ReadStatus::Missing);
    EXPECT_EQ(out, "kept");
    EXPECT_NE(err.find("scenes/Nope.json"), std::string::npos) << err;
    EXPECT_NE(err.find(where.string()), std::string::npos) << err;
    // b.json has 20000 bytes. A file over the limit is refused as a whole, not cut to the first
    // 100 bytes.
    EXPECT_EQ(s->read("materials/b.json", 100, out, &err), ReadStatus::Refused);
    EXPECT_NE(err.find("larger than 100 bytes"), std::string::npos) << err;
    EXPECT_NE(err.find("materials/b.json"), std::string::npos) << err;
  }
}

TEST_F(AssetSourceTest, APathThatCouldLeaveTheRootIsRefusedByBothForms) {
  // Several of these would reach a real file if the system resolved them, such as
  // ./scenes/build.json, but they are refused by their spelling. The length 19 counts 17
  // characters, the NUL and the x; without it the string would end at the NUL and be a valid name.
  const std::vector<std::pair<std::string, std::string>> paths = {
      {"../secret", "leaves the asset root"},       {"scenes/../../secret", "leaves the asset root"},
      {"..", "leaves the asset root"},              {(root / "secret").string(), "is absolute"},
      {"", "is empty"},                             {"scenes//build.json", "has an empty or '.' part"},
      {"./scenes/build.json", "has an empty or '.' part"}, {"scenes\\build.json", "holds a backslash or a NUL"},
      {std::string("scenes/build.json\0x", 19), "holds a backslash or a NUL"},
  };
  for (const fs::path& where : {root / "folder", root / "assets.zip"}) {
    auto s = open(where);
    ASSERT_TRUE(s);
    for (auto& [rel, why] : paths) {
      SCOPED_TRACE(where.string() + " " + rel);
      std::string out, err;
      EXPECT_EQ(s->read(rel, kMaxAssetBytes, out, &err), ReadStatus::Refused);
      EXPECT_NE(err.find(why), std::string::npos) << err;
      EXPECT_NE(err.find(where.string()), std::string::npos) << err;
      // These two calls have no error text to fill, so a refused path looks the same as one that
      // holds nothing.
      EXPECT_FALSE(s->exists(rel));
      EXPECT_EQ(s->list(rel), std::vector<std::string>{});
    }
  }
}

TEST_F(AssetSourceTest, ABrokenOrHostileArchiveIsOneClearMessageNamingItAndTheEntry) {
  // The order matters: big.json is entries[1], which the cases below alter by index.
  auto good = [] {
    ZipWriter z;
    z.add("scenes/build.json", R"({"scenes": []})", true);
    z.add("big.json", std::string(1000, 'x'), true);
    return z;
  };
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    std::string entry;  // read after opening; empty = the open itself must fail
    std::string expected;
    std::size_t maxBytes = kMaxAssetBytes;
  };
  // Makes a builder that applies one change to a fresh good archive just before it is written, so
  // no case affects another. Sizes and checksums altered after add no longer agree with the data.
  // The inner lambda copies change, because the parameter is gone by the time the builder runs.
  auto with = [&](std::function<void(ZipWriter&)> change) {
    return [=] {
      ZipWriter z = good();
      change(z);
      return z.finish();
    };
  };
  // big.json holds 1000 bytes, and the numbers are set around that: a limit of 999 is one too
  // small, a stated size of 10 is overrun, and a stated 1001 is one byte short. 0x7FFFFFFF claims
  // about 2 GB, far over the 64 MB cap. Flipping one bit of the checksum is sure to make it
  // differ.
  const std::vector<Case> cases = {
      {"not an archive", [] { return std::string("{\"scenes\": []}\n"); }, "", "is not a zip archive"},
      {"an empty file", [] { return std::string(); }, "", "is not a zip archive"},
      {"truncated", [&] { std::string b = good().finish(); return b.substr(0, b.size() / 2); }, "",
       "is not a zip archive (no end-of-directory record; truncated?)"},
      {"cut inside the end record", [&] { std::string b = good().finish(); return b.substr(0, b.size() - 3); }, "",
       "no end-of-directory record"},
      {"directory outside the file", with([](ZipWriter& z) { z.directoryShift = 100000; }), "",
       "its directory lies outside the file"},
      {"an entry escaping the root", with([](ZipWriter& z) { z.add("../evil.json", "{}"); }), "",
       "entry '../evil.json' is refused: the asset path '../evil.json' leaves the asset root"},
      {"an entry escaping from inside", with([](ZipWriter& z) { z.add("scenes/../../evil.json", "{}"); }), "",
       "entry 'scenes/../../evil.json' is refused"},
      {"an absolute entry", with([](ZipWriter& z) { z.add("/etc/passwd", "x"); }), "", "entry '/etc/passwd' is refused"},
      {"a name twice", with([](ZipWriter& z) { z.add("big.json", "{}"); }), "", "names 'big.json' twice"},
      {"an entry larger than its limit", with([](ZipWriter&) {}), "big.json", "entry 'big.json' is larger than 999 bytes",
       999},
      {"a stated size past the asset cap", with([](ZipWriter& z) { z.entries[1].size = 0x7FFFFFFF; }), "big.json",
       "entry 'big.json' is larger than 64 MB"},
      {"more data than stated (a bomb)", with([](ZipWriter& z) { z.entries[1].size = 10; }), "big.json",
       "entry 'big.json' is damaged: it inflates past its stated size"},
      {"less data than stated", with([](ZipWriter& z) { z.entries[1].size = 1001; }), "big.json",
       "entry 'big.json' is damaged: it inflates to less than its stated size"},
      {"corrupt deflate data", with([](ZipWriter& z) { z.entries[1].data[0] = char(0xFF); }), "big.json",
       "entry 'big.json' is damaged"},
      {"a wrong checksum", with([](ZipWriter& z) { z.entries[1].crc ^= 1; }), "big.json",
       "entry 'big.json' is damaged: its checksum does not match"},
      {"a stored entry whose sizes differ", with([](ZipWriter& z) { z.add("s.json", "abc").size = 2; }), "s.json",
       "entry 's.json' is damaged: a stored entry whose sizes differ"},
      {"encrypted", with([](ZipWriter& z) { z.entries[1].flags = 1; }), "big.json", "entry 'big.json' is encrypted"},
      {"an unknown method", with([](ZipWriter& z) { z.entries[1].method = 12; }), "big.json",
       "entry 'big.json' uses compression method 12"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root / ("hostile-" + std::to_string(n++) + ".zip");
    writeFile(file, c.bytes());
    std::string err;
    auto s = AssetSource::open(file.string(), &err);
    // Faults in the directory or in entry names make the open fail, while faults in one entry's
    // data show only when that entry is read.
    if (c.entry.empty()) {
      EXPECT_FALSE(s);
    } else {
      ASSERT_TRUE(s) << err;
      std::string out = "kept";
      // Accepts any status but Ok; the message checked below tells the cases apart.
      EXPECT_NE(s->read(c.entry, c.maxBytes, out, &err), ReadStatus::Ok);
      EXPECT_EQ(out, "kept");
      std::string fine;
      EXPECT_TRUE(s->readAll("scenes/build.json", kMaxAssetBytes, fine, &err)) << "the other entries still read: " << err;
      // The read of the good entry was given the same err, so the failing read is repeated to make
      // sure the checks below see its message.
      s->read(c.entry, c.maxBytes, out, &err);
    }
    EXPECT_NE(err.find("'" + file.string() + "'"), std::string::npos) << "names the archive: " << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace tr::test
