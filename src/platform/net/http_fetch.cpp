/*
 * Runs one transfer on the calling thread and turns curl's outcome into an HttpResult. CurlUser
 * supplies the function table: use() loads the library, then starts it, and the destructor undoes
 * both in reverse. During a transfer curl calls back into onData and onProgress, which share a
 * Sink on httpGet's stack; the first enforces the body cap and the second polls the cancel flag.
 */
#include "platform/net/http_fetch.h"

#include "platform/net/curl_api.h"

#include <cctype>

namespace tr {
namespace {

struct Sink {
  std::string* body;
  size_t cap;
  bool overCap = false;
  const std::atomic<bool>* cancel;
};

size_t onData(char* p, size_t size, size_t n, void* user) {
  auto* s = static_cast<Sink*>(user);
  size_t len = size * n;
  // Checked before appending, so the body never grows past the cap: with a cap of 10 and 8 bytes
  // held, a chunk of 2 fits and one of 3 ends the transfer.
  if (s->body->size() + len > s->cap) {
    s->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  s->body->append(p, len);
  return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<Sink*>(user);
  return s->cancel && s->cancel->load() ? 1 : 0;
}

}  // namespace

CurlUser::CurlUser() : api_(std::make_unique<CurlApi>()) {}

bool CurlUser::use() {
  if (started_) return true;
  // A library that loaded is kept even if global_init fails, so the next call retries only the
  // step that failed.
  if (!library_) library_ = openCurl(*api_, why_);
  if (!library_) return false;
  started_ = api_->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!started_) why_ = "curl could not start";
  return started_;
}

CurlUser::~CurlUser() {
  if (started_) api_->global_cleanup();
  closeCurl(library_);
}

bool urlSchemeAllowed(const std::string& url, std::string* why) {
  auto lower = [](std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string l = lower(url.substr(0, 8));
  if (l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0) return true;
  if (why) *why = "only http and https addresses are allowed: " + url;
  return false;
}

HttpResult httpGet(const CurlApi& curl, const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  HttpResult r;
  if (!urlSchemeAllowed(url, &r.error)) return r;
  CURL* c = curl.easy_init();
  if (!c) {
    r.error = "cannot start a transfer";
    return r;
  }
  Sink sink{&r.body, limits.maxBodyBytes, false, cancel};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl.easy_setopt(c, CURLOPT_URL, url.c_str());
  curl.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(c, CURLOPT_MAXREDIRS, long(limits.maxRedirects));
  curl.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl.easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  // This stops a transfer whose size is announced up front; onData catches an answer that gives no
  // size.
  curl.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
  // Keeps curl from using signals for its timeouts, which would not suit worker threads.
  curl.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl.easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl.easy_setopt(c, CURLOPT_USERAGENT, "TarmacRun/1");
  CURLcode rc = curl.easy_perform(c);
  long status = 0;
  curl.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl.easy_cleanup(c);
  r.status = status;
  // An HTTP error status is still a success here: a 404 gives ok with status 404, and the caller
  // judges it.
  if (rc == CURLE_OK) {
    r.ok = true;
    return r;
  }
  r.body.clear();
  // Tested first because the refusal in onData reaches curl as a plain write error, whose text
  // would not mention the cap.
  if (sink.overCap || rc == CURLE_FILESIZE_EXCEEDED)
    r.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
  else if (rc == CURLE_ABORTED_BY_CALLBACK)
    r.error = "cancelled";
  else if (rc == CURLE_TOO_MANY_REDIRECTS)
    r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
  else if (rc == CURLE_UNSUPPORTED_PROTOCOL)
    r.error = std::string("only http and https addresses are allowed") + (errbuf[0] ? std::string(": ") + errbuf : "");
  else if (rc == CURLE_OPERATION_TIMEDOUT)
    r.error = std::string("timed out") + (errbuf[0] ? std::string(" (") + errbuf + ")" : "");
  else
    r.error = errbuf[0] ? std::string(errbuf) : std::string(curl.easy_strerror(rc));
  return r;
}

}  // namespace tr
