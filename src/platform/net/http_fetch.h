// One blocking HTTP GET over libcurl with the platform's limits (http and
// https only, a few redirects, a body cap, connect and total timeouts), for
// worker threads. A cancel flag ends it within a few milliseconds.
#pragma once
#include <atomic>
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

// Holds curl's library state from the first transfer until it goes
// (counted by curl itself, safe from any thread); each engine service that
// uses curl keeps one. Starting curl starts its TLS library, a large part
// of a start-up that never goes online, so nothing starts before use().
class CurlUser {
 public:
  CurlUser() = default;
  ~CurlUser();
  CurlUser(const CurlUser&) = delete;
  CurlUser& operator=(const CurlUser&) = delete;
  // Starts curl unless this user has already; false when it cannot start.
  // Call it on the thread that owns the user, before handing work to another.
  bool use();

 private:
  bool started_ = false;
};

// Refuses anything but http:// and https:// before any connection.
bool urlSchemeAllowed(const std::string& url, std::string* why);

HttpResult httpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

}  // namespace tr
