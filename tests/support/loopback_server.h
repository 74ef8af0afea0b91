// A small HTTP server on 127.0.0.1 with an ephemeral port, for tests that
// talk to a server of their own: fixed answers, files, handlers, slow,
// silent, truncated and redirecting answers. It listens from construction
// until destruction (or stop()); handlers run on the server's threads.
//
//   tr::test::LoopbackServer server;
//   server.serve("/ok.json", R"({"a": true})", "application/json");
//   server.serve("/gone", "no", "text/plain", 404);
//   fetch(server.url("/ok.json"));
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/engine.h"
#include "support/read_file.h"

namespace tr::test {

// Headless frames take no real time, while an answer from the server does:
// runs frames (a millisecond apart) until `done` or `seconds` of real time.
inline bool runFramesUntil(Engine& engine, const std::function<bool()>& done, double seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.frame(engine.options().headlessFrameStep);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // One request per connection: a client's idle kept-alive connection
    // would otherwise hold a server thread (and stop()) for seconds.
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(2, 0);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

  // A fixed answer.
  void serve(const std::string& path, std::string body, std::string contentType = "application/octet-stream",
             int status = 200) {
    handle(path, [body = std::move(body), contentType = std::move(contentType), status](const httplib::Request&,
                                                                                         httplib::Response& res) {
      res.status = status;
      res.set_content(body, contentType.c_str());
    });
  }
  // A file's bytes, read now.
  void serveFile(const std::string& path, const std::filesystem::path& file, std::string contentType) {
    serve(path, readFile(file), std::move(contentType));
  }
  // Any handler (GET).
  void handle(const std::string& path, Handler h) {
    server_.Get(path, [this, path, h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
      count(path);
      h(req, res);
    });
  }
  // Answers only after `seconds` (or when the server stops).
  void serveSlow(const std::string& path, double seconds, std::string body = "{}",
                 std::string contentType = "application/json") {
    handle(path, [this, seconds, body = std::move(body), contentType = std::move(contentType)](
                     const httplib::Request&, httplib::Response& res) {
      sleepUnlessStopping(seconds);
      res.set_content(body, contentType.c_str());
    });
  }
  // Never answers while the server runs.
  void serveSilent(const std::string& path) { serveSlow(path, 1e9); }
  // Claims `claimedLength` bytes, sends `body` (shorter) and drops the connection.
  void serveTruncated(const std::string& path, std::string body, size_t claimedLength,
                      std::string contentType = "application/octet-stream") {
    handle(path, [body = std::move(body), claimedLength, contentType = std::move(contentType)](
                     const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(claimedLength, contentType.c_str(),
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < body.size()) {
                                   sink.write(body.data() + offset, body.size() - offset);
                                   return true;
                                 }
                                 return false;  // ends the connection before the claimed length
                               });
    });
  }
  // A redirect to another address (absolute, or a path on this server).
  void redirect(const std::string& path, const std::string& to, int status = 302) {
    handle(path, [this, to, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_header("Location", to.find("://") != std::string::npos ? to : url(to));
    });
  }

  // How many requests reached a path.
  int hits(const std::string& path) const {
    std::lock_guard<std::mutex> l(mu_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

  // Stops listening (slow handlers return at once); later requests are refused.
  void stop() {
    if (stopped_.exchange(true)) return;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  bool stopping() const { return stopped_; }

  httplib::Server& raw() { return server_; }

 private:
  void count(const std::string& path) {
    std::lock_guard<std::mutex> l(mu_);
    ++hits_[path];
  }
  void sleepUnlessStopping(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopped_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopped_{false};
  mutable std::mutex mu_;
  std::map<std::string, int> hits_;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed at once),
// so a connection to it is refused.
inline int refusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace tr::test
