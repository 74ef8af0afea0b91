// --print-ad-config: loads the start-up scene (the ad configuration with its
// scene values), lets the remote settings service report (its cached copy,
// then the address of --remote-settings or the product's setting), and
// prints every ad configuration field in declared order as
// FIELD<TAB>VALUE<TAB>SOURCE, SOURCE being where the value came from:
// "remote" (a remote value of the field's type was stored in it this run,
// kept when a later copy drops the key), "scene"
// (the start-up scene sets it) or "built-in". Strings print as they are,
// but for tabs, line breaks, backslashes, other control characters and
// U+2028/U+2029/U+0085 (\t \n \r \\ \xNN \uNNNN); switches as true/false,
// numbers and positions as numbers, lists as JSON, ad objects as "empty" (none exists
// before the networks start). A publisher sees what a configuration would
// do before shipping it.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <thread>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "ads/core/AdConfigFields.h"
#include "ads/core/ZorvoRemote.h"
#include "ads/core/AdsDataManager.h"
#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/net/remote_settings.h"

namespace tr {
namespace {

// Field names the start-up scene sets on its AdsDataManager.
std::set<std::string> sceneFields(const Engine& engine) {
  std::set<std::string> out;
  const auto& build = const_cast<Engine&>(engine).scenes().buildList();
  if (build.empty()) return out;
  // The scene already loaded through the same checks; a failure here only
  // leaves every field's source "built-in".
  nlohmann::json doc;
  std::string error;
  if (!SceneLoader::readJson(engine.assets(), "scenes/" + build[0] + ".json", doc, error)) return out;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& o) {
    if (!o.is_object()) return;
    if (o.contains("components") && o["components"].is_array())
      for (const auto& c : o["components"])
        if (c.is_object() && c.value("type", "") == "AdsDataManager")
          for (auto& [k, v] : c.items())
            if (k != "type") out.insert(k);
    if (o.contains("children") && o["children"].is_array())
      for (const auto& ch : o["children"]) visit(ch);
  };
  if (doc.contains("objects") && doc["objects"].is_array())
    for (const auto& o : doc["objects"]) visit(o);
  return out;
}

// A TAB-separated field: a tab, line break, backslash, NUL or other control
// character, or a Unicode line or paragraph separator (which some readers
// break lines at) would split or garble the line, so each is an escape.
// `json` keeps backslashes as they are: JSON text has escaped its own
// controls, and "\u2028" stays valid JSON.
std::string escaped(const std::string& s, bool json = false) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\' && !json) {
      out += "\\\\";
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      out += json ? "\\u00" : "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (c == 0xe2 && i + 2 < s.size() && s[i + 1] == '\x80' && (s[i + 2] == '\xa8' || s[i + 2] == '\xa9')) {
      out += s[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (c == 0xc2 && i + 1 < s.size() && s[i + 1] == '\x85') {
      out += "\\u0085";  // NEL
      i += 1;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string text(const nlohmann::json& v) {
  if (v.is_string()) return escaped(v.get<std::string>());
  return escaped(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), true);
}

// Runs frames until the service has reported and no fetch is under way.
void awaitRemote(Engine& engine, RemoteSettingsService& rs) {
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
  engine.runFrames(2);
  while ((rs.fetching() || rs.reportsDelivered() == 0) && elapsed() < std::chrono::seconds(30)) {
    engine.runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  engine.runFrames(2);  // the last report reaches its listeners
}

}  // namespace

std::string adConfigListing(Engine& engine) {
  AdsDataManager* config = AdsDataManager::Instance.get();
  if (!config) return {};
  std::set<std::string> scene = sceneFields(engine);
  auto mappings = engine.world().findObjectsOfType<ZorvoRemote>();
  const ZorvoRemote* remote = mappings.empty() ? nullptr : mappings.front();
  const TypeInfo& type = AdsDataManager::staticType();
  std::string out;
  for (const AdField& f : kAdFields) {
    if (f.isHandle()) {
      bool held = std::visit(
          [&](auto member) {
            using M = std::remove_cvref_t<decltype(config->*member)>;
            if constexpr (std::is_same_v<M, BannerHandle> || std::is_same_v<M, InterstitialHandle> ||
                          std::is_same_v<M, RewardedHandle>)
              return bool(config->*member);
            else
              return false;
          },
          f.member);
      out += std::string(f.name) + "\t" + (held ? "created" : "empty") + "\tbuilt-in\n";
      continue;
    }
    // Where the value came from: the mapping remembers every field a remote
    // value fed this run, also when a later copy dropped the key.
    const bool fromRemote = remote && remote->fedByRemote(f.name);
    const char* source = fromRemote ? "remote" : scene.count(f.name) ? "scene" : "built-in";
    out += std::string(f.name) + "\t" + text(type.field(f.name)->dump(config)) + "\t" + source + "\n";
  }
  return out;
}

int runPrintAdConfig(Engine& engine, const CliOptions&) {
  if (!engine.scenes().loadNow(0)) {
    std::fprintf(stderr, "tarmac-run: the start-up scene did not load; see the log\n");
    return 1;
  }
  engine.runFrames(1);
  if (!AdsDataManager::Instance.get()) {
    std::fprintf(stderr, "tarmac-run: the start-up scene carries no ad configuration (AdsDataManager)\n");
    return 1;
  }
  if (RemoteSettingsService* rs = RemoteSettingsService::of(engine)) {
    if (!rs->started()) rs->start();
    awaitRemote(engine, *rs);
  }
  std::cout << adConfigListing(engine);
  return 0;
}

}  // namespace tr
