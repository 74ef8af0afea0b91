/*
 * Keeps a map of settings that is replaced whole, first from the cached file and then from a
 * fetch. start() loads the cache, queues its report and launches the worker, which reads, parses
 * and caches the answer without touching the live values. The worker leaves its result in done_
 * under the mutex; beginFrame() picks it up, swaps the values in and calls the listeners. The
 * values, the listeners and the reports therefore need no lock, as long as they are used on the
 * main loop only.
 */
#include "platform/net/remote_settings.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/bounded_read.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/log_scrub.h"
#include "platform/net/atomic_file.h"

namespace tr {
namespace {

constexpr const char* kLog = "RemoteSettings";
constexpr const char* kCacheName = "remote_settings.json";

bool isUrl(const std::string& s) {
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.find("://") != std::string::npos;
}

}  // namespace

// ok with a non-empty error means that the values are good but the cached copy could not be
// written.
struct RemoteSettingsService::FetchResult {
  bool ok = false;
  int status = 0;
  RemoteValues values;
  std::string error;
};

RemoteSettingsService::RemoteSettingsService(Engine& engine, RemoteSettingsOptions options)
    : engine_(engine), options_(std::move(options)) {}

RemoteSettingsService::~RemoteSettingsService() {
  *cancel_ = true;
  // The worker uses this object's mutex, result slot and curl table, so it must end before they
  // are destroyed. The flag set above makes a running transfer stop early.
  if (worker_.joinable()) worker_.join();
}

RemoteSettingsService* RemoteSettingsService::current() {
  Engine* e = Engine::current();
  return e ? of(*e) : nullptr;
}
RemoteSettingsService* RemoteSettingsService::of(Engine& engine) { return engine.system<RemoteSettingsService>(); }

int RemoteSettingsService::addCompletionListener(Listener l) { return addCompletionListener(nullptr, std::move(l)); }
int RemoteSettingsService::addCompletionListener(const Component* owner, Listener l) {
  // Ids start at 1. The owner is kept as an id, not a pointer, so deliver() can look it up after
  // the component is gone.
  listeners_.push_back({++nextListener_, owner ? detail::componentId(owner) : HandleId{}, std::move(l)});
  return nextListener_;
}
void RemoteSettingsService::removeCompletionListener(int id) {
  // Only clears the callback; the entry itself is erased by the next deliver().
  for (auto& e : listeners_)
    if (e.id == id) e.fn = nullptr;
}

std::string RemoteSettingsService::cachePath() const {
  if (options_.cacheDir.empty()) return {};
  return (std::filesystem::path(options_.cacheDir) / kCacheName).string();
}

bool RemoteSettingsService::parse(std::string_view text, RemoteValues& out, std::string* error) {
  // The key being read, so a value that cannot be read (a number out of a
  // double's range, say) is named in the error instead of a bare "malformed".
  std::vector<std::string> keys;
  int depth = 0;
  auto track = [&](int d, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start || event == E::array_start) {
      ++depth;
      // One slot per nesting level, holding the last key read there. For {"a":{"b":1e400}} the
      // slots are "a" and "b" when the number fails, and the error names "a.b".
      keys.resize(size_t(depth));
    } else if (event == E::object_end || event == E::array_end) {
      --depth;
      keys.resize(size_t(std::max(depth, 0)));
    } else if (event == E::key && depth > 0) {
      keys[size_t(depth) - 1] = parsed.get<std::string>();
    }
    (void)d;
    return true;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end(), track, true);
  } catch (const nlohmann::json::out_of_range& e) {
    std::string why = e.what();  // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
    if (size_t b = why.find("] "); b != std::string::npos) why = why.substr(b + 2);
    std::string where;
    // Levels without a key, such as arrays, are left out of the path.
    for (auto& k : keys)
      if (!k.empty()) where += (where.empty() ? "\"" : ".") + k;
    if (error)
      *error = (where.empty() ? std::string("a value") : where + "\"") + ": " + why +
               " (a number must fit a 64-bit floating-point value)";
    return false;
  } catch (const nlohmann::json::exception&) {
    if (error) *error = "malformed JSON";
    return false;
  }
  if (!doc.is_object()) {
    if (error) *error = "the answer is not a JSON object of key/value pairs";
    return false;
  }
  RemoteValues v;
  for (auto& [k, j] : doc.items()) {
    // Integers above the signed 64-bit maximum become doubles: 9223372036854775807 stays an
    // integer, 9223372036854775808 does not.
    if (j.is_boolean()) v.emplace(k, j.get<bool>());
    else if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)))
      v.emplace(k, j.get<int64_t>());
    else if (j.is_number()) v.emplace(k, j.get<double>());
    else if (j.is_string()) v.emplace(k, j.get<std::string>());
    // arrays, objects and null are no settings: skipped
  }
  // Assigned only at the end, so a failed parse leaves the caller's map untouched.
  out = std::move(v);
  return true;
}

std::string RemoteSettingsService::serialize(const RemoteValues& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& entry : values) std::visit([&](auto& x) { j[entry.first] = x; }, entry.second);  // clang 14: no binding captures
  // A double keeps its fraction in the text (3.0, not 3), so the cached copy reads back with the
  // same types.
  return j.dump(1);
}

void RemoteSettingsService::loadCache() {
  std::string path = cachePath();
  if (path.empty()) return;
  std::string text, why;
  RemoteValues v;
  ReadStatus read = readBoundedFile(path, options_.maxBytes, text, &why);
  if (read == ReadStatus::Missing) return;  // no copy yet
  if (read != ReadStatus::Ok || !parse(text, v, &why)) {
    Log::warning(kLog, "the cached copy " + path + " is unusable and is ignored: " + why);
    return;
  }
  values_ = std::move(v);
}

void RemoteSettingsService::start() {
  // Stays set until finishFetch() runs on the main loop, not merely until the worker is through.
  if (fetching_) return;
  if (!started_) {
    started_ = true;
    RemoteValues before = values_;
    loadCache();
    // Queued even when there was no cached copy; the second field then says that nothing changed.
    pendingReports_.push_back({false, values_ != before, 0});
  }
  if (options_.source.empty()) {
    Log::debug(kLog, "no remote settings address is configured; the cached copy stays");
    return;
  }
  // Assigning to a thread that is still joinable would terminate the process.
  if (worker_.joinable()) worker_.join();
  fetching_ = true;
  // The worker gets its own copies, since setSource() may change the options while it runs.
  std::string source = options_.source;
  std::string cache = cachePath();
  HttpLimits limits;
  limits.connectTimeoutMs = options_.connectTimeoutMs;
  limits.totalTimeoutMs = options_.totalTimeoutMs;
  limits.maxBodyBytes = options_.maxBytes;
  // A shared copy keeps the flag alive for as long as the worker reads it.
  auto cancel = cancel_;
  // Started here, not on the worker: curl_ belongs to this thread.
  const CurlApi* curl = isUrl(source) && curl_.use() ? curl_.api() : nullptr;
  std::string noCurl = curl_.why();
  worker_ = std::thread([this, source, cache, limits, cancel, curl, noCurl]() {
    auto r = std::make_unique<FetchResult>();
    std::string body;
    if (isUrl(source) && !curl) {
      r->error = noCurl;
    } else if (isUrl(source)) {
      HttpResult h = httpGet(*curl, source, limits, cancel.get());
      r->status = int(h.status);
      if (!h.ok) r->error = h.error.empty() ? "no answer" : h.error;
      else if (h.status < 200 || h.status >= 300) r->error = "the server answered " + std::to_string(h.status);
      else body = std::move(h.body);
    } else if (!readFileBounded(source, limits.maxBodyBytes, body, &r->error)) {
      body.clear();
    } else {
      r->status = 200;  // a file stands for a server that answered
    }
    // An empty body gets this far too and fails in parse() as malformed JSON.
    if (r->error.empty()) {
      if (!parse(body, r->values, &r->error)) {
        // stays an error: the previous values are kept
      } else {
        r->ok = true;
        std::string why;
        // Writes the parsed values rather than the raw answer, so skipped entries do not reach the
        // cache.
        if (!cache.empty() && !writeFileAtomically(cache, serialize(r->values), &why))
          r->error = why;  // reported as a cache problem, the values still apply
      }
    }
    // The worker's last step, so the join in beginFrame() has next to nothing to wait for.
    std::lock_guard<std::mutex> l(mu_);
    done_ = std::move(r);
  });
}

void RemoteSettingsService::finishFetch(FetchResult& r) {
  // Cleared before the listeners run, so one of them may call start() to fetch again.
  fetching_ = false;
  std::string where = scrubAddress(options_.source);
  if (!r.ok) {
    Log::warning(kLog, "remote settings from " + where + " not updated, the previous values stay: " + r.error);
    // The status can be 200 here, when the server answered but the body did not parse.
    deliver({false, false, r.status});
    return;
  }
  if (!r.error.empty()) Log::warning(kLog, "the cached copy could not be written: " + r.error);
  // Compared before the move below. Keys missing from the new answer disappear, as the map is
  // replaced and not merged.
  bool changed = r.values != values_;
  values_ = std::move(r.values);
  deliver({true, changed, r.status});
}

void RemoteSettingsService::deliverForTest(RemoteValues values, int serverResponse) {
  bool changed = values != values_;
  values_ = std::move(values);
  // Keeps autoStart from loading the cache or fetching over these values. They apply at once; only
  // the report waits for a frame.
  started_ = true;
  pendingReports_.push_back({true, changed, serverResponse});
}

void RemoteSettingsService::deliver(RemoteSettingsReport report) {
  ++reports_;
  // Stored before the calls, so a listener can already read lastReport().
  last_ = report;
  std::erase_if(listeners_, [](const ListenerEntry& e) {
    return !e.fn || (!e.owner.empty() && detail::lookupComponent(e.owner) == nullptr);
  });
  // Listeners may add or remove others while they run, which would upset a loop over the live
  // list. The copy is checked against that list before each call: one removed meanwhile is
  // skipped, and one added meanwhile waits for the next report.
  auto snapshot = listeners_;
  for (auto& e : snapshot) {
    // An earlier listener in this round may have destroyed the owner.
    if (!e.owner.empty() && !detail::lookupComponent(e.owner)) continue;
    bool stillThere = false;
    for (auto& cur : listeners_)
      if (cur.id == e.id && cur.fn) stillThere = true;
    if (stillThere) e.fn(report.wasUpdatedFromServer, report.settingsChanged, report.serverResponse);
  }
}

void RemoteSettingsService::beginFrame() {
  // Fires once: after a failed fetch, only another call to start() tries again.
  if (!started_ && options_.autoStart) start();
  std::unique_ptr<FetchResult> r;
  {
    std::lock_guard<std::mutex> l(mu_);
    // Taken out under the lock and handled after it, so the mutex is not held while listeners run.
    r = std::move(done_);
  }
  // Moved out first, so a report queued by a listener waits for the next frame. These go before
  // the fetch result, which keeps the cached copy's report ahead of it.
  auto reports = std::move(pendingReports_);
  pendingReports_.clear();
  for (auto& rep : reports) deliver(rep);
  if (r) {
    if (worker_.joinable()) worker_.join();
    finishFetch(*r);
  }
}

namespace {

const char* typeName(const RemoteValue& v) {
  // The indexes follow the order of types in RemoteValue; change both together.
  switch (v.index()) {
    case 0: return "a bool";
    case 1: return "an integer";
    case 2: return "a number";
    default: return "a string";
  }
}

// A key present with another type than its reader's: one warning naming the
// key, the type given and the type expected; the reader keeps its default.
template <class T>
T wrongType(std::string_view key, const RemoteValue& v, const char* expected, T def) {
  Log::warning(kLog, "\"" + std::string(key) + "\" is " + typeName(v) + ", expected " + expected +
                         "; the value is ignored");
  return def;
}

}  // namespace

bool RemoteSettingsService::getBool(std::string_view key, bool def) const {
  // The map's transparent comparison finds a string_view without building a string.
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return wrongType(key, it->second, "a bool", def);
}
std::string RemoteSettingsService::getString(std::string_view key, std::string def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return wrongType(key, it->second, "a string", std::move(def));
}
int64_t RemoteSettingsService::getInt(std::string_view key, int64_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // No conversion from a double: a setting sent as 2.0 gives the default and a warning.
  if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
  return wrongType(key, it->second, "an integer", def);
}
double RemoteSettingsService::getNumber(std::string_view key, double def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
  if (auto* i = std::get_if<int64_t>(&it->second)) return double(*i);
  return wrongType(key, it->second, "a number", def);
}

RemoteSettingsService& installRemoteSettings(Engine& engine, RemoteSettingsOptions options) {
  // The options of a repeated call are dropped; the first service keeps its own.
  if (auto* s = RemoteSettingsService::of(engine)) return *s;
  auto s = std::make_unique<RemoteSettingsService>(engine, std::move(options));
  // Taken before the pointer is moved away; the service stays at the same address under its new
  // owner.
  auto& ref = *s;
  engine.addSystem(std::move(s));
  return ref;
}

}  // namespace tr
