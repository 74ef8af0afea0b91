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

// Holds curl's library state from its first use until it goes (counted by
// curl itself, safe from any thread); each engine service that uses curl
// keeps one and calls use() before its first transfer. Curl's start-up
// loads the TLS library's settings and tables (megabytes of a phone's
// memory), so a run that never goes online never pays for it.
class CurlUser {
 public:
  CurlUser() = default;
  ~CurlUser();
  CurlUser(const CurlUser&) = delete;
  CurlUser& operator=(const CurlUser&) = delete;
  void use();

 private:
  bool started_ = false;
};

// Refuses anything but http:// and https:// before any connection.
bool urlSchemeAllowed(const std::string& url, std::string* why);

HttpResult httpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

}  // namespace tr
