/*
 * Takes image requests from add() to an ended request, with all state changes driven from poll().
 * A transfer fills the request's body through onData; when curl reports it done, finishTransfer
 * either ends the request with an error or starts a decode on a worker. A later pass of poll()
 * sees the decode is ready, ends the request and drops it from the list. That list shares
 * ownership of each request, which keeps the raw pointers held by curl and the worker valid.
 */
#include "platform/net/web_request_system.h"

#include "platform/net/curl_api.h"

#include <algorithm>
#include <chrono>

#include "platform/core/engine.h"
#include "platform/image/image_codec.h"
#include "platform/image/image_fit.h"
#include "platform/net/image_request.h"
#include "platform/render/texture.h"

namespace tr {

// Returning fewer bytes than offered makes curl abort with CURLE_WRITE_ERROR, which finishTransfer
// reports as a body that is too large. The check comes before the copy, so the body never grows
// past maxBodyBytes.
size_t WebRequestSystem::onData(char* p, size_t size, size_t n, void* user) {
  auto* r = static_cast<ImageRequest*>(user);
  size_t len = size * n;
  if (r->body_.size() + len > r->limits().maxBodyBytes) return 0;  // ends it with a write error
  r->body_.insert(r->body_.end(), reinterpret_cast<uint8_t*>(p), reinterpret_cast<uint8_t*>(p) + len);
  return len;
}

WebRequestSystem::WebRequestSystem() = default;

WebRequestSystem::~WebRequestSystem() {
  // A copy, because remove() erases from requests_ during the loop; it also keeps each request
  // alive until finish() has run.
  auto reqs = requests_;
  for (auto& r : reqs) {
    // The worker writes into the request through a raw pointer, so it has to be done before the
    // request is ended.
    if (r->decoding_.valid()) r->decoding_.wait();
    remove(*r);
    r->finish(true, "the engine stopped");
  }
  // Comes last: curl wants the easy handles taken off the multi handle before it is cleaned up.
  if (multi_) curl_.api()->multi_cleanup(static_cast<CURLM*>(multi_));
}

// Null both when no engine is running and when the engine has no such system installed.
WebRequestSystem* WebRequestSystem::current() {
  Engine* e = Engine::current();
  return e ? e->system<WebRequestSystem>() : nullptr;
}

// The request's own handle and system fields are set only after curl has accepted the transfer, so
// a false return leaves them as they were and the request out of the list.
bool WebRequestSystem::add(const std::shared_ptr<ImageRequest>& r, std::string* why) {
  // curl starts with the first request: a run that never downloads never starts it.
  if (!multi_ && curl_.use()) multi_ = curl_.api()->multi_init();
  if (!multi_) {
    if (why) *why = "cannot start web requests" + (curl_.why().empty() ? std::string() : ": " + curl_.why());
    return false;
  }
  CURL* c = curl_.api()->easy_init();
  if (!c) {
    if (why) *why = "cannot start a transfer";
    return false;
  }
  const ImageRequestLimits& l = r->limits();
  curl_.api()->easy_setopt(c, CURLOPT_URL, r->url().c_str());
  curl_.api()->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_.api()->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_.api()->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_.api()->easy_setopt(c, CURLOPT_MAXREDIRS, long(l.maxRedirects));
  curl_.api()->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
  curl_.api()->easy_setopt(c, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
  // Stops a transfer whose announced length is over the limit; onData covers bodies that announce
  // none.
  curl_.api()->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(l.maxBodyBytes));
  // Keeps curl from using signals for its timeouts, which do not mix with a process that runs
  // threads.
  curl_.api()->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_.api()->easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl_.api()->easy_setopt(c, CURLOPT_WRITEDATA, r.get());
  curl_.api()->easy_setopt(c, CURLOPT_PRIVATE, r.get());
  // curl writes into this buffer for as long as the handle lives, so the request must outlive the
  // handle.
  curl_.api()->easy_setopt(c, CURLOPT_ERRORBUFFER, r->curlError_);
  curl_.api()->easy_setopt(c, CURLOPT_USERAGENT, "TarmacRun/1");
  if (curl_.api()->multi_add_handle(static_cast<CURLM*>(multi_), c) != CURLM_OK) {
    curl_.api()->easy_cleanup(c);
    if (why) *why = "cannot start a transfer";
    return false;
  }
  r->easy_ = c;
  r->system_ = this;
  requests_.push_back(r);
  return true;
}

// Drops the list's reference, which may be the last one: a caller that uses the request afterwards
// must hold its own.
void WebRequestSystem::remove(ImageRequest& r) {
  if (r.easy_) {
    curl_.api()->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r.easy_));
    curl_.api()->easy_cleanup(static_cast<CURL*>(r.easy_));
    r.easy_ = nullptr;
  }
  r.system_ = nullptr;
  std::erase_if(requests_, [&](auto& p) { return p.get() == &r; });
}

// Frees the curl handle but leaves the request in requests_. With no handle and no decode pending,
// a failed request is swept out by the second half of the same poll().
void WebRequestSystem::finishTransfer(ImageRequest& r, int code) {
  CURL* c = static_cast<CURL*>(r.easy_);
  long status = 0;
  // The status has to be read while the handle still exists.
  curl_.api()->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  r.responseCode_ = status;
  curl_.api()->multi_remove_handle(static_cast<CURLM*>(multi_), c);
  curl_.api()->easy_cleanup(c);
  r.easy_ = nullptr;
  const ImageRequestLimits& l = r.limits();
  if (code != CURLE_OK) {
    std::string e;
    // The first code comes from onData refusing data, the second from the announced length; both
    // mean the same to the player.
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED)
      e = "the answer is larger than " + std::to_string(l.maxBodyBytes) + " bytes";
    else if (code == CURLE_TOO_MANY_REDIRECTS)
      e = "more than " + std::to_string(l.maxRedirects) + " redirects";
    else if (code == CURLE_UNSUPPORTED_PROTOCOL)
      e = "only http and https addresses are allowed";
    else if (code == CURLE_OPERATION_TIMEDOUT)
      e = std::string("timed out") + (r.curlError_[0] ? std::string(" (") + r.curlError_ + ")" : "");
    else
      e = r.curlError_[0] ? std::string(r.curlError_) : std::string(curl_.api()->easy_strerror(CURLcode(code)));
    r.body_.clear();
    r.system_ = nullptr;
    r.finish(true, e);
    return;
  }
  r.downloadDone_ = true;
  // curl counts a 404 as a successful transfer, so the status is checked here. The first argument
  // to finish() is false here and on success, but true for transfer and decode failures.
  if (status >= 400) {
    r.system_ = nullptr;
    r.finish(false, "HTTP/1.1 " + std::to_string(status) + " the server refused the image");
    return;
  }
  // Decoding runs on a worker; the request ends when it is back.
  ImageRequest* raw = &r;
  // The worker reports through error_, texture_ and decoded_, which poll() reads only once the
  // future is ready. Until then the list's reference keeps the request alive.
  r.decoding_ = std::async(std::launch::async, [raw] {
    uint32_t w = 0, h = 0;
    int cap = raw->limits().maxImageSide;
    // Checks the size in the header before any pixels are decoded: with a cap of 4096, a 20000x10
    // image ends here. If the size cannot be read, the decoder gets to judge the data.
    if (peekImageSize(raw->body_, w, h) && (w > uint32_t(cap) || h > uint32_t(cap))) {
      raw->error_ = "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                    std::to_string(cap) + " pixels a side";
      return;
    }
    Image img;
    std::string why;
    // Scaled down to the box the caller keeps it in (a creative to its
    // slot), so what stays in memory is bounded by the box, not the sender.
    if (!decodeImageFitting(raw->body_, raw->limits().fitWidth, raw->limits().fitHeight, img, &why)) {
      raw->error_ = "not a PNG or JPEG image: " + why;
      return;
    }
    // Checks the decoded size as well, since the header check is passed over when peeking fails.
    if (img.width > cap || img.height > cap) {
      raw->error_ = "the image is larger than " + std::to_string(cap) + " pixels a side";
      return;
    }
    auto t = std::make_shared<Texture>();
    t->name = raw->url();
    t->width = img.width;
    t->height = img.height;
    t->rgba = std::move(img.rgba);
    raw->texture_ = std::move(t);
    raw->decoded_ = true;
  });
}

// Runs in two passes: first curl's finished transfers, then the requests that have no handle left.
void WebRequestSystem::poll() {
  if (!multi_) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_.api()->multi_perform(m, &running);
  int left = 0;
  while (CURLMsg* msg = curl_.api()->multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    ImageRequest* r = nullptr;
    // Gives back the pointer add() stored with CURLOPT_PRIVATE, which is how a curl handle leads
    // to its request.
    curl_.api()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    // The result is passed by value because curl's message does not survive the removal of its
    // handle.
    if (r) finishTransfer(*r, int(msg->data.result));
  }
  // Requests whose decode is back, or which ended without one.
  std::vector<std::shared_ptr<ImageRequest>> ended;
  for (auto& r : requests_) {
    if (r->easy_) continue;
    if (r->decoding_.valid()) {
      // A zero wait only asks whether the worker is done, so a slow decode never holds up the
      // frame.
      if (r->decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
      r->decoding_.get();
      if (r->decoded_) r->finish(false, "");
      else r->finish(true, r->error_);
    }
    ended.push_back(r);
  }
  // Erased in a pass of its own, since erasing inside the loop above would invalidate its
  // iterator.
  for (auto& r : ended) {
    r->system_ = nullptr;
    std::erase_if(requests_, [&](auto& p) { return p == r; });
  }
}

WebRequestSystem& installWebRequests(Engine& engine) {
  if (auto* s = engine.system<WebRequestSystem>()) return *s;
  auto s = std::make_unique<WebRequestSystem>();
  // Taken before the move; the object stays at the same address when the engine takes ownership.
  auto& ref = *s;
  engine.addSystem(std::move(s));
  return ref;
}

}  // namespace tr
