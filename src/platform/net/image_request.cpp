/*
 * Starts, stops and ends an image request, while the WebRequestSystem carries the transfer.
 * Refusals in send() and abort() both end in finish(), where the first outcome wins and later
 * calls change nothing.
 */
#include "platform/net/image_request.h"

#include "platform/net/web_request_system.h"
#include "platform/render/texture.h"

namespace tr {

std::shared_ptr<ImageRequest> ImageRequest::create(std::string url, ImageRequestLimits limits) {
  // The constructor is private, out of make_shared's reach; send() needs a shared owner for
  // shared_from_this().
  return std::shared_ptr<ImageRequest>(new ImageRequest(std::move(url), limits));
}

ImageRequest::ImageRequest(std::string url, ImageRequestLimits limits) : url_(std::move(url)), limits_(limits) {}

ImageRequest::~ImageRequest() {
  if (decoding_.valid()) decoding_.wait();
}

std::shared_ptr<AsyncOp> ImageRequest::send() {
  if (sent_) return op_;
  sent_ = true;
  std::string why;
  if (!urlSchemeAllowed(url_, &why)) {
    finish(true, why);
    return op_;
  }
  WebRequestSystem* sys = WebRequestSystem::current();
  if (!sys) {
    finish(true, "no web requests in this run (no WebRequestSystem installed)");
    return op_;
  }
  if (!sys->add(shared_from_this(), &why)) finish(true, why);
  return op_;
}

void ImageRequest::abort() {
  if (done_) return;
  if (system_) system_->remove(*this);
  // Can block the caller until a decode under way has ended.
  if (decoding_.valid()) decoding_.wait();
  finish(true, "aborted");
}

void ImageRequest::finish(bool networkError, std::string error) {
  if (done_) return;
  done_ = true;
  networkError_ = networkError;
  error_ = std::move(error);
  if (networkError_) texture_.reset();
  // Set last, so whoever sees the op done finds the flags and error settled.
  op_->done = true;
}

}  // namespace tr
