// One blocking HTTP GET over libcurl with the platform's limits (http and
// https only, a few redirects, a body cap, connect and total timeouts), for
// worker threads. A cancel flag ends it within a few milliseconds.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace tr {

struct HttpLimits {
  int maxRedirects = 3;
  size_t maxBodyBytes = 4u << 20;
  long connectTimeoutMs = 4000;
  long totalTimeoutMs = 15000;
};

struct HttpResult {
  bool ok = false;      // a complete answer arrived (any status)
  long status = 0;      // 0 when no answer
  std::string body;
  std::string error;    // why not ok, in plain words with curl's detail
};

struct CurlApi;

// Holds curl's library state from the first transfer until it goes
// (counted by curl itself, safe from any thread); each engine service that
// uses curl keeps one. libcurl is loaded, and started, by use(): a run
// that never goes online pays for neither (see curl_api.h).
class CurlUser {
 public:
  CurlUser();
  ~CurlUser();
  CurlUser(const CurlUser&) = delete;
  CurlUser& operator=(const CurlUser&) = delete;
  // Loads and starts curl unless this user has already; false (see why())
  // when it cannot. Call it on the thread that owns the user, before
  // handing work to another.
  bool use();
  // The entry points once use() succeeded, else null.
  const CurlApi* api() const { return started_ ? api_.get() : nullptr; }
  const std::string& why() const { return why_; }

 private:
  std::unique_ptr<CurlApi> api_;
  void* library_ = nullptr;
  bool started_ = false;
  std::string why_;
};

// Refuses anything but http:// and https:// before any connection.
bool urlSchemeAllowed(const std::string& url, std::string* why);

// `curl` comes from a CurlUser that use() started.
HttpResult httpGet(const CurlApi& curl, const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

}  // namespace tr
