/*
 * Reads the ad simulation settings from JSON and decides which ad requests fill. A file passes
 * through loadFile, parseText and parse, which hands each network's object to parseNetwork and its
 * rules to parseRule. The first error stops the whole chain with false and a message that names
 * the place, such as "primary.fill". The caller's settings are replaced only when everything was
 * accepted.
 */
#include "platform/ads/ad_sim_config.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/bounded_read.h"

namespace tr {
namespace {

// splitmix64: a fixed function of (seed, id, attempt), so a rate with a seed
// gives the same answers on every run and machine.
uint64_t mix(uint64_t x) {
  // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on. Changing a constant or
  // shift changes which attempts fill for every existing seed.
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Writes r only on success, so a rejected value leaves the earlier rule in place. err may be null.
bool parseRule(const nlohmann::json& j, const std::string& where, AdFillRule& r, std::string* err) {
  auto fail = [&](const std::string& m) {
    if (err) *err = where + ": " + m;
    return false;
  };
  // A plain boolean is accepted too: true fills everything, false nothing.
  if (j.is_boolean()) {
    r = j.get<bool>() ? AdFillRule::all() : AdFillRule::none();
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "all") r = AdFillRule::all();
    else if (s == "none") r = AdFillRule::none();
    else return fail("expected \"all\", \"none\", a list of ids or {\"rate\": R, \"seed\": S}, not \"" + s + "\"");
    return true;
  }
  // An empty list is valid and matches no id, so it acts like "none".
  if (j.is_array()) {
    std::vector<std::string> ids;
    for (auto& e : j) {
      if (!e.is_string()) return fail("every id in the list must be a string");
      ids.push_back(e.get<std::string>());
    }
    r = AdFillRule::only(std::move(ids));
    return true;
  }
  if (j.is_object()) {
    // Built apart from r, so omitted keys take the struct's defaults (rate 1, seed 1) rather than
    // values from the rule being replaced. An empty object therefore fills every attempt.
    AdFillRule out;
    out.kind = AdFillRule::Kind::Rate;
    for (auto& [k, v] : j.items()) {
      if (k == "rate") {
        // The type test must come first, because get<double>() throws on a value such as a string.
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return fail("\"rate\" must be a number from 0 to 1");
        out.rate = v.get<double>();
      } else if (k == "seed") {
        // Unsigned first: 2^64-1 is a whole number >= 0 though no int64 holds it.
        if (v.is_number_unsigned()) out.seed = v.get<uint64_t>();
        else if (v.is_number_integer() && v.get<int64_t>() >= 0) out.seed = uint64_t(v.get<int64_t>());
        else return fail("\"seed\" must be a whole number from 0 to 18446744073709551615");
      } else {
        return fail("unknown key \"" + k + "\" (rate, seed)");
      }
    }
    r = out;
    return true;
  }
  return fail("expected \"all\", \"none\", a list of ids or {\"rate\": R, \"seed\": S}");
}

// Changes n key by key, so a failure can leave it half updated. That is harmless here because
// parse passes in its own local copy.
bool parseNetwork(const nlohmann::json& j, const std::string& where, AdNetworkSim& n, std::string* err) {
  if (!j.is_object()) {
    if (err) *err = where + ": expected an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    // named, not a structured binding: clang 14 cannot capture those in the lambda
    const std::string& k = it.key();
    const nlohmann::json& v = it.value();
    std::string at = where + "." + k;
    // Shared by every duration key. Zero is allowed and fractions are kept; on a bad value the
    // field stays as it was.
    auto seconds = [&](double& field) {
      if (!v.is_number() || v.get<double>() < 0) {
        if (err) *err = at + ": expected seconds (a number >= 0)";
        return false;
      }
      field = v.get<double>();
      return true;
    };
    if (k == "initDelay") {
      if (!seconds(n.initDelaySeconds)) return false;
    } else if (k == "initCompletes") {
      if (!v.is_boolean()) {
        if (err) *err = at + ": expected true or false";
        return false;
      }
      n.initCompletes = v.get<bool>();
    } else if (k == "loadLatency") {
      if (!seconds(n.loadLatencySeconds)) return false;
    } else if (k == "fill") {
      if (!parseRule(v, at, n.fill, err)) return false;
    } else if (k == "showFails") {
      if (!parseRule(v, at, n.showFails, err)) return false;
    } else if (k == "videoSeconds") {
      if (!seconds(n.videoSeconds)) return false;
    } else if (k == "closeDelay") {
      if (!seconds(n.closeDelaySeconds)) return false;
    } else if (k == "skipAfter") {
      if (!seconds(n.skipAfterSeconds)) return false;
    } else if (k == "headlessClose") {
      if (!seconds(n.headlessCloseSeconds)) return false;
    } else {
      // Unknown keys are errors, so a new setting needs both a branch above and its name in this
      // message.
      if (err)
        *err = at + ": unknown key (initDelay, initCompletes, loadLatency, fill, showFails, videoSeconds, closeDelay, "
                    "skipAfter, headlessClose)";
      return false;
    }
  }
  return true;
}

}  // namespace

bool AdFillRule::fills(const std::string& id, uint64_t attempt) const {
  switch (kind) {
    case Kind::All: return true;
    case Kind::None: return false;
    case Kind::List: return std::find(ids.begin(), ids.end(), id) != ids.end();
    case Kind::Rate: {
      // The attempt number is scrambled before it meets the seed, so consecutive attempts give
      // unrelated results. The same seed and attempt always give the same hash.
      uint64_t h = mix(seed ^ mix(attempt + 1));
      // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53 to get a value
      // from 0 up to but not including 1. With the strict comparison, rate 0 never fills and rate
      // 1 always does; at 0.25, a value of 0.2 fills and 0.25 does not.
      return double(h >> 11) * (1.0 / 9007199254740992.0) < rate;
    }
  }
  return true;
}

// Only the timings change. Start-up still completes, every id fills and no show fails, as in the
// defaults.
AdSimConfig AdSimConfig::forTests() {
  AdSimConfig c;
  for (AdNetworkSim* n : {&c.primary, &c.secondary}) {
    n->initDelaySeconds = 0;
    n->loadLatencySeconds = 0.1;
    n->videoSeconds = 3;
    n->closeDelaySeconds = 0.5;
    n->skipAfterSeconds = 1;
    n->headlessCloseSeconds = 0.5;
  }
  return c;
}

AdSimConfig AdSimConfig::none() {
  AdSimConfig c;
  for (AdNetworkSim* n : {&c.primary, &c.secondary}) {
    // Either setting alone would leave the other at its default, so both are set for each network.
    n->initCompletes = false;
    n->fill = AdFillRule::none();
  }
  return c;
}

bool AdSimConfig::parse(const nlohmann::json& doc, AdSimConfig& out, std::string* error) {
  if (!doc.is_object()) {
    if (error) *error = "expected a JSON object with \"primary\" and/or \"secondary\"";
    return false;
  }
  // Works on a copy that starts from the defaults, not from what out held. With {"primary":
  // {"videoSeconds": 3}}, the primary close delay stays 2 and the secondary network is all
  // defaults, while an error midway leaves out untouched.
  AdSimConfig c = builtInDefault();
  for (auto& [k, v] : doc.items()) {
    if (k == "primary") {
      if (!parseNetwork(v, "primary", c.primary, error)) return false;
    } else if (k == "secondary") {
      if (!parseNetwork(v, "secondary", c.secondary, error)) return false;
    } else {
      if (error) *error = "unknown key \"" + k + "\" (primary, secondary)";
      return false;
    }
  }
  out = c;
  return true;
}

bool AdSimConfig::parseText(const std::string& text, AdSimConfig& out, std::string* error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  return parse(doc, out, error);
}

bool AdSimConfig::loadFile(const std::string& path, AdSimConfig& out, std::string* error) {
  std::string text, why;
  // The size limit applies before any parsing. The local why collects the reason even when the
  // caller passed no error string.
  if (!readFileBounded(path, kMaxSettingsBytes, text, &why)) {
    if (error) *error = why;
    return false;
  }
  if (!parseText(text, out, &why)) {
    // Parse messages know only the key, so the path is put in front, as in "ads.json: not valid
    // JSON".
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tr
