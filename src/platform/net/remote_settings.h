// The remote settings service: one JSON object of key -> value (bool,
// string, integer, number) fetched from an address that is product
// configuration (a URL over http/https through libcurl, or a file path for
// a publisher trying a configuration), with the last good copy cached in
// the data directory ("remote_settings.json", written to a temporary file
// and renamed, so a kill never leaves half a file).
//
// Life: start() (run by the first frame when autoStart) reports completion
// from the cached copy on the main loop, then fetches on a worker thread and
// reports again on the main loop when the fetch ends. Listeners run at the
// start of a frame, before the components' updates, never on the worker.
//
// Failures (malformed JSON, a JSON value that is not an object, 4xx/5xx, a
// refused connection, a server that never answers, an oversized answer)
// keep the previous values and write one warning naming the address and the
// error; the completion notice is still raised, with wasUpdatedFromServer
// false and the response code (0 when there was none). Nothing blocks a
// frame: the fetch has connect and total timeouts, and the engine's
// teardown cancels it at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/net/http_fetch.h"

namespace tr {

class Engine;

using RemoteValue = std::variant<bool, int64_t, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

struct RemoteSettingsOptions {
  // "http://..." / "https://..." or a file path; empty = cached copy only.
  std::string source;
  // Folder of the cached copy; empty = no cache.
  std::string cacheDir;
  long connectTimeoutMs = 4000;
  long totalTimeoutMs = 10000;
  size_t maxBytes = 1 << 20;
  bool autoStart = true;  // start() at the first frame
};

// What the completion notice carries.
struct RemoteSettingsReport {
  bool wasUpdatedFromServer = false;
  bool settingsChanged = false;
  int serverResponse = 0;  // HTTP status; 200 for a file read; 0 for none
};

class RemoteSettingsService : public EngineSystem {
 public:
  using Listener = std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;

  RemoteSettingsService(Engine& engine, RemoteSettingsOptions options);
  ~RemoteSettingsService() override;
  const char* name() const override { return "remote-settings"; }

  // The service of the current engine, or null.
  static RemoteSettingsService* current();
  static RemoteSettingsService* of(Engine& engine);

  // Listeners of the completion notice (main loop). One added with an owner
  // component is dropped once the component is destroyed. Returns an id.
  int addCompletionListener(Listener listener);
  int addCompletionListener(const Component* owner, Listener listener);
  void removeCompletionListener(int id);

  // Reports the cached copy (next frame), then fetches. A second call while
  // a fetch runs does nothing; afterwards it fetches again.
  void start();
  bool started() const { return started_; }
  bool fetching() const { return fetching_; }

  // Typed getters: the default when the key is absent or holds another type
  // (getNumber also reads integers); another type also writes one warning
  // naming the key, the type given and the type expected.
  bool getBool(std::string_view key, bool def) const;
  std::string getString(std::string_view key, std::string def) const;
  int64_t getInt(std::string_view key, int64_t def) const;
  double getNumber(std::string_view key, double def) const;
  bool has(std::string_view key) const { return values_.count(key) != 0; }
  const RemoteValues& values() const { return values_; }

  const std::string& source() const { return options_.source; }
  void setSource(std::string source) { options_.source = std::move(source); }
  std::string cachePath() const;  // empty without a cache dir
  int reportsDelivered() const { return reports_; }
  const RemoteSettingsReport& lastReport() const { return last_; }

  // Test form: replaces the values and reports (next frame) as if a server
  // had answered 200, without any network.
  void deliverForTest(RemoteValues values, int serverResponse = 200);

  // Parses one JSON object of scalars; false with the reason otherwise.
  // Values of other types (arrays, objects, null) are skipped.
  static bool parse(std::string_view text, RemoteValues& out, std::string* error);
  static std::string serialize(const RemoteValues& values);

  void beginFrame() override;

 private:
  struct FetchResult;
  void deliver(RemoteSettingsReport report);
  void finishFetch(FetchResult& r);
  void loadCache();

  struct ListenerEntry {
    int id;
    HandleId owner;
    Listener fn;
  };
  Engine& engine_;
  RemoteSettingsOptions options_;
  RemoteValues values_;
  std::vector<ListenerEntry> listeners_;
  int nextListener_ = 0;
  std::vector<RemoteSettingsReport> pendingReports_;
  bool started_ = false;
  bool fetching_ = false;
  int reports_ = 0;
  RemoteSettingsReport last_;

  CurlUser curl_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::mutex mu_;
  std::unique_ptr<FetchResult> done_;  // handed over by the worker
};

}  // namespace tr

namespace tr {
// Adds the service to an engine (once; a second call returns the first).
RemoteSettingsService& installRemoteSettings(Engine& engine, RemoteSettingsOptions options = {});
}  // namespace tr
