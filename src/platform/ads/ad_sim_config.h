// How the simulated ad networks behave: per network, which ids fill (all,
// none, a list, or a rate with a fixed seed), load latency, which ids fail
// to show, video length, close and skip delays, and whether initialisation
// ever completes. Read from one small JSON file (--ad-sim FILE, or the
// TR_AD_SIM environment variable); the built-in default fills everything
// after a short delay.
//
//   {
//     "primary": {
//       "initDelay": 0.3,          // seconds on a worker thread
//       "initCompletes": true,
//       "loadLatency": 0.5,        // seconds of engine real time
//       "fill": "all",             // "all" | "none" | ["id", ...] | {"rate": 0.5, "seed": 7}
//       "showFails": "none",       // same forms as fill
//       "videoSeconds": 15,
//       "closeDelay": 2,           // interstitial close control appears after this
//       "skipAfter": 5,            // rewarded skip appears after this
//       "headlessClose": 1         // headless: seconds a closable ad stays before it closes itself
//     },
//     "secondary": { ...same keys... }
//   }
//
// Every key is optional; an unknown key or a value of the wrong type is an
// error naming it, so a publisher's typo does not pass silently.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tr {

struct AdFillRule {
  enum class Kind { All, None, List, Rate };
  Kind kind = Kind::All;
  std::vector<std::string> ids;  // List
  double rate = 1;               // Rate: 0..1
  uint64_t seed = 1;             // Rate: same seed, same answers

  // Whether the attempt-th request (counted per network from 0) for `id`
  // fills. Deterministic for Rate.
  bool fills(const std::string& id, uint64_t attempt) const;
  static AdFillRule all() { return {}; }
  static AdFillRule none() {
    AdFillRule r;
    r.kind = Kind::None;
    return r;
  }
  static AdFillRule only(std::vector<std::string> ids) {
    AdFillRule r;
    r.kind = Kind::List;
    r.ids = std::move(ids);
    return r;
  }
};

struct AdNetworkSim {
  double initDelaySeconds = 0.3;
  bool initCompletes = true;
  double loadLatencySeconds = 0.5;
  AdFillRule fill = AdFillRule::all();
  AdFillRule showFails = AdFillRule::none();
  double videoSeconds = 15;
  double closeDelaySeconds = 2;
  double skipAfterSeconds = 5;
  double headlessCloseSeconds = 1;
};

struct AdSimConfig {
  AdNetworkSim primary, secondary;

  static AdSimConfig builtInDefault() { return {}; }
  // The null form: neither network ever completes its start-up and no ad
  // ever fills (a headless run that must show nothing).
  static AdSimConfig none();
  // Fast and certain, for tests: init after 0 s, loads after 0.1 s, 3 s
  // videos, close after 0.5 s.
  static AdSimConfig forTests();
  // Fills `out` (starting from the built-in default) or returns false with
  // the reason naming the key.
  static bool parse(const nlohmann::json& doc, AdSimConfig& out, std::string* error);
  static bool parseText(const std::string& text, AdSimConfig& out, std::string* error);
  static bool loadFile(const std::string& path, AdSimConfig& out, std::string* error);
};

}  // namespace tr
