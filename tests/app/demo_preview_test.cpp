// --demo walks the whole road twice: with the product's own settings, and
// with the publisher's preview remote settings served from a loopback server
// as scripts/preview-ads.sh serves them (every cross-promotion switch on, the
// creatives downloaded). With the preview, the cross-promotion interstitials
// come at the same moments as the networks' ones; the road must still end.
// With the cool-down served as 0 every moment tries both, and only one
// full-screen ad may stand: the network's, the cross-promotion's refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/loopback_server.h"
#include "support/read_file.h"
#include "support/run_binary.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// Serves assets/promo/preview as preview-ads.sh does: every file under its
// name, "{base}" in the settings replaced by the server's address.
void servePreview(LoopbackServer& server, bool noCooldown) {
  const fs::path dir = fs::path(TR_ASSET_DIR) / "promo" / "preview";
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "remote_settings.json") {
      std::string text = readFile(e.path());
      for (size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, server.base());
      if (noCooldown) text.replace(text.find('{'), 1, "{\"InterstitialCooldownSeconds\": 0,");
      server.serve("/" + name, text, "application/json");
    } else {
      server.serveFile("/" + name, e.path(), "image/png");
    }
  }
}

enum class Served { Nothing, Preview, PreviewWithoutCooldown };

class DemoRoad : public ::testing::TestWithParam<Served> {};

TEST_P(DemoRoad, EndsWithTheNextLevel) {
  const bool preview = GetParam() != Served::Nothing;
  LoopbackServer server;
  if (preview) servePreview(server, GetParam() == Served::PreviewWithoutCooldown);
  const fs::path dir = fs::temp_directory_path() / ("tarmac-demo-" + std::to_string(getpid()) + (preview ? "-p" : ""));
  fs::remove_all(dir);
  // --verbose: the checks below read the kit's debug lines.
  std::string args = "--headless --demo --verbose --data-dir " + dir.string();
  if (preview) args += " --remote-settings " + server.url("/remote_settings.json");
  int rc = -1;
  const std::string log = runTarmac("", args, rc);
  fs::remove_all(dir);
  ASSERT_EQ(rc, 0) << log;
  EXPECT_NE(log.find("demo: done: level 1 of mode 0 finished"), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
  if (preview) {
    EXPECT_NE(log.find("cross-promotion interstitial: "), std::string::npos) << "the preview's moments are on\n" << log;
  }
  if (GetParam() == Served::PreviewWithoutCooldown) {
    EXPECT_NE(log.find("cross-promotion interstitial: another full-screen ad stands"), std::string::npos)
        << "the network's ad stood, so the cross-promotion's waited\n" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, DemoRoad,
                         ::testing::Values(Served::Nothing, Served::Preview, Served::PreviewWithoutCooldown),
                         [](const auto& i) {
                           return std::string(i.param == Served::Nothing   ? "Shipped"
                                              : i.param == Served::Preview ? "PreviewServed"
                                                                           : "PreviewServedWithoutCooldown");
                         });

}  // namespace
}  // namespace tr::test
