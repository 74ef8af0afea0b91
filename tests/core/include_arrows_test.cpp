#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Folder arrows run one way: base -> core -> services -> game. The script
// lists every #include arrow between folders and fails on a backwards one.
TEST(IncludeArrowsTest, NoFolderIncludesAFolderAboveIt) {
  const std::string script = std::string(TR_ASSET_DIR) + "/../scripts/include-arrows.sh";
  const std::string cmd = "bash '" + script + "' --check > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run scripts/include-arrows.sh --check to see the backwards arrow";
}

}  // namespace
