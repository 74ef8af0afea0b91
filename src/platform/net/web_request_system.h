// Runs the engine's web requests on one libcurl multi handle: each frame,
// at its start, it advances every transfer without waiting, ends the ones
// that finished, and hands bodies to a worker for decoding. One per Engine,
// added by installWebRequests(): the program does so beside the ad platform
// (app/install_ads.cpp), tests that download do it themselves; without it
// an image request ends at once with that reason.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/net/http_fetch.h"

namespace tr {

class Engine;
class ImageRequest;

class WebRequestSystem : public EngineSystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem() override;
  const char* name() const override { return "web-requests"; }

  static WebRequestSystem* current();

  // Main thread. False (with the reason in *why) if it cannot start.
  bool add(const std::shared_ptr<ImageRequest>& request, std::string* why);
  void remove(ImageRequest& request);
  size_t active() const { return requests_.size(); }

  // Advances every transfer once (beginFrame calls it; benchmarks too).
  void poll();
  void beginFrame() override { poll(); }

 private:
  void finishTransfer(ImageRequest& r, int curlCode);
  static size_t onData(char* p, size_t size, size_t n, void* user);
  CurlUser curl_;
  void* multi_ = nullptr;
  std::vector<std::shared_ptr<ImageRequest>> requests_;
};

WebRequestSystem& installWebRequests(Engine& engine);

}  // namespace tr
