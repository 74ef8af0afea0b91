// --demo walks the whole road twice: with the product's own settings, and
// with the publisher's preview remote settings served from a loopback server
// as scripts/preview-ads.sh serves them (every cross-promotion switch on, the
// creatives downloaded). With the preview, the cross-promotion interstitials
// come at the same moments as the networks' ones; the road must still end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/loopback_server.h"
#include "support/run_binary.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Serves assets/promo/preview as preview-ads.sh does: every file under its
// name, "{base}" in the settings replaced by the server's address.
void servePreview(LoopbackServer& server) {
  const fs::path dir = fs::path(TR_ASSET_DIR) / "promo" / "preview";
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "remote_settings.json") {
      std::string text = readAll(e.path());
      for (size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, server.base());
      server.serve("/" + name, text, "application/json");
    } else {
      server.serveFile("/" + name, e.path(), "image/png");
    }
  }
}

class DemoRoad : public ::testing::TestWithParam<bool> {};

TEST_P(DemoRoad, EndsWithTheNextLevel) {
  const bool preview = GetParam();
  LoopbackServer server;
  if (preview) servePreview(server);
  const fs::path dir = fs::temp_directory_path() / ("tarmac-demo-" + std::to_string(getpid()) + (preview ? "-p" : ""));
  fs::remove_all(dir);
  std::string args = "--headless --demo --data-dir " + dir.string();
  if (preview) args += " --remote-settings " + server.url("/remote_settings.json");
  int rc = -1;
  const std::string log = runTarmac("", args, rc);
  fs::remove_all(dir);
  ASSERT_EQ(rc, 0) << log;
  EXPECT_NE(log.find("demo: done: level 1 of mode 0 finished"), std::string::npos) << log;
  if (preview) {
    EXPECT_NE(log.find("remote settings"), std::string::npos) << "the preview settings arrived\n" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, DemoRoad, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? std::string("PreviewServed") : std::string("Shipped"); });

}  // namespace
}  // namespace tr::test
