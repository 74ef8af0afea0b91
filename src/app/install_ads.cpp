// The ad side of the engine: both simulated ad networks (their behaviour
// from --ad-sim FILE, else $TR_AD_SIM, else the built-in default), the
// remote settings service (address from --remote-settings, else the
// product's setting in assets/settings/remote_settings.json; cached copy in
// the data folder) and web requests.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/bounded_read.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/remote_settings.h"
#include "platform/net/web_request_system.h"

namespace tr {
namespace {

std::string productRemoteSettingsAddress(const Engine& engine) {
  const std::string rel = "settings/remote_settings.json";
  std::string path = engine.assets().nameOf(rel), text, why;
  ReadStatus read = engine.assets().read(rel, kMaxSettingsBytes, text, &why);
  if (read == ReadStatus::Missing) return {};  // the product has no remote settings
  if (read != ReadStatus::Ok) {
    Log::warning("RemoteSettings", why);
    return {};
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("address") || !j["address"].is_string()) {
    Log::warning("RemoteSettings", path + ": expected {\"address\": \"...\"}");
    return {};
  }
  return j["address"].get<std::string>();
}

}  // namespace

bool installAdServices(Engine& engine, const CliOptions& o, std::string* why) {
  AdPlatformOptions ao;
  std::string simFile = o.adSim.value_or("");
  if (simFile.empty())
    if (const char* env = std::getenv("TR_AD_SIM")) simFile = env;
  if (!simFile.empty()) {
    std::string err;
    if (!AdSimConfig::loadFile(simFile, ao.sim, &err)) {
      if (why) *why = "ad simulation " + err;
      return false;
    }
  }
  // A window waits for the player to close an ad; headless runs close them.
  ao.autoClose = o.headless;
  installAdPlatform(engine, ao);

  RemoteSettingsOptions ro;
  ro.source = o.remoteSettings ? *o.remoteSettings : productRemoteSettingsAddress(engine);
  ro.cacheDir = engine.dataDir();
  installRemoteSettings(engine, ro);
  installWebRequests(engine);
  return true;
}

}  // namespace tr
