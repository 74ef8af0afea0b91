// A web request that downloads an image and decodes it into a texture
// (PNG or JPEG), on libcurl's multi interface: the transfer is advanced by
// the WebRequestSystem once per frame without blocking, and the decode runs
// off the main thread. A timed routine waits for it with
//
//   auto req = ImageRequest::create(address);
//   co_await waitFor(req->send());
//   if (req->isNetworkError() || req->isHttpError()) Log::error(..., req->error());
//   else texture = req->texture();
//
// Limits, as a browser has: http and https only, at most maxRedirects
// redirects, a body cap, connect and total timeouts, an image size cap.
// Each refusal ends the request as a network error with an error text like
// the others. A body that is not a PNG/JPEG image, or one larger than the
// image size cap, also ends as a network error (error() says why), so a
// caller that checks the two error flags never takes a missing texture.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/net/http_fetch.h"

namespace tr {

class Texture;
class WebRequestSystem;

struct ImageRequestLimits : HttpLimits {
  int maxImageSide = 4096;  // pixels, either side
  // The box the decoded image is scaled down into, aspect kept (0: that
  // side as sent). A picture that already fits is kept as it is.
  int fitWidth = 0, fitHeight = 0;
};

class ImageRequest : public std::enable_shared_from_this<ImageRequest> {
 public:
  static std::shared_ptr<ImageRequest> create(std::string url, ImageRequestLimits limits = {});
  ~ImageRequest();

  // Starts it on the current engine's WebRequestSystem (main thread). The
  // returned op turns done on the main loop when the request has ended; it
  // is the same op on every call. With no WebRequestSystem installed the
  // request ends at once as a network error.
  std::shared_ptr<AsyncOp> send();
  // Stops it; it ends as a network error "aborted".
  void abort();

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  bool isNetworkError() const { return networkError_; }
  bool isHttpError() const { return done_ && responseCode_ >= 400; }
  long responseCode() const { return responseCode_; }
  const std::string& error() const { return error_; }
  // The body has been received whole (true from the moment it is done,
  // whatever the outcome of decoding).
  bool isDownloadDone() const { return downloadDone_; }
  const std::vector<uint8_t>& body() const { return body_; }
  // The decoded image, or null.
  std::shared_ptr<Texture> texture() const { return texture_; }
  const ImageRequestLimits& limits() const { return limits_; }

 private:
  friend class WebRequestSystem;
  ImageRequest(std::string url, ImageRequestLimits limits);
  void finish(bool networkError, std::string error);

  std::string url_;
  ImageRequestLimits limits_;
  std::shared_ptr<AsyncOp> op_ = std::make_shared<AsyncOp>();
  bool sent_ = false, done_ = false, networkError_ = false, downloadDone_ = false;
  long responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> body_;
  std::shared_ptr<Texture> texture_;
  // Transfer state, owned by the system.
  void* easy_ = nullptr;
  WebRequestSystem* system_ = nullptr;
  std::future<void> decoding_;
  bool overCap_ = false;
  bool decoded_ = false;
  char curlError_[256] = {0};
};

}  // namespace tr
