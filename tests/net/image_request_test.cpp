/*
 * Runs image downloads against a small server on the loopback address and checks how each one
 * ends: with a texture, an HTTP error or a network error. A request is created with an address and
 * optional limits, sent, and then moves forward only while the test engine runs frames, so the
 * tests pump frames until the operation is done. The fixture has to install the web request system
 * first; without it a request ends at once with an error. One table covers the refusals, and
 * separate tests cover routines, redirects, the connect timeout and aborting.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "media/test_images.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/image/image_codec.h"
#include "platform/net/image_request.h"
#include "platform/net/web_request_system.h"
#include "platform/render/texture.h"
#include "support/loopback_server.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Encodes a picture of one flat colour. Channels go from 0..1 to 0..255, and alpha is written as
// 255 whatever c.a holds.
std::string pngBytes(int w, int h, Color c = {1, 0, 0, 1}) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = uint8_t(c.r * 255);
    img.rgba[i + 1] = uint8_t(c.g * 255);
    img.rgba[i + 2] = uint8_t(c.b * 255);
    img.rgba[i + 3] = 255;
  }
  std::vector<uint8_t> out;
  encodePng(img, out, nullptr);
  return std::string(out.begin(), out.end());
}

// The pixel buffer is made with three channels to match the three RGB components named in the
// spec; the two must change together.
std::string jpegBytes(int w, int h) {
  testimg::JpegSpec s;
  s.width = w;
  s.height = h;
  s.components = 3;
  s.colorSpace = JCS_RGB;
  s.pixels = testimg::gradient(w, h, 3);
  auto v = testimg::writeJpeg(s);
  return std::string(v.begin(), v.end());
}

// Each test gets its own engine with the web request system installed and its own server, so paths
// and hit counts do not carry over between tests.
class NetImageRequest : public ::testing::Test {
 protected:
  void SetUp() override { installWebRequests(*t.engine); }
  // Sends and runs frames until it ends; returns the frames it took.
  int fetch(const std::shared_ptr<ImageRequest>& r, double seconds = 8) {
    auto op = r->send();
    int frames = 0;
    // While the operation is open, the comma expression adds one to the count and yields false, so
    // another frame runs. Once it is done the || stops early and nothing is added: done at the
    // fifth check gives 4.
    runFramesUntil(*t.engine, [&] { return op->done || (++frames, false); }, seconds);
    return frames;
  }
  TestEngine t;
  LoopbackServer server;
};

TEST_F(NetImageRequest, DownloadsAndDecodesPngAndJpeg) {
  server.serve("/a.png", pngBytes(64, 32, {0, 1, 0, 1}), "image/png");
  server.serve("/b.jpg", jpegBytes(40, 30), "image/jpeg");
  auto png = ImageRequest::create(server.url("/a.png"));
  auto jpg = ImageRequest::create(server.url("/b.jpg"));
  // Both requests are sent before any frame runs, so they are under way together.
  auto op = png->send();
  jpg->send();
  ASSERT_TRUE(runFramesUntil(*t.engine, [&] { return png->isDone() && jpg->isDone(); }));
  EXPECT_TRUE(op->done);
  for (auto* r : {png.get(), jpg.get()}) {
    EXPECT_FALSE(r->isNetworkError()) << r->error();
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_TRUE(r->isDownloadDone());
    ASSERT_NE(r->texture(), nullptr) << r->url();
  }
  EXPECT_EQ(png->texture()->width, 64);
  EXPECT_EQ(png->texture()->height, 32);
  // PNG is lossless, so the colour can be compared exactly. The JPEG is checked by size only, as
  // its pixels change in compression.
  EXPECT_EQ(png->texture()->pixel(3, 3), (Color{0, 1, 0, 1}));
  EXPECT_EQ(jpg->texture()->width, 40);
  EXPECT_EQ(jpg->texture()->height, 30);
}

TEST_F(NetImageRequest, ASlowAnswerDoesNotHoldUpFrames) {
  // The answer is held back for 0.4 seconds. If sending or polling blocked the loop, hardly any
  // frames would be counted.
  server.serveSlow("/slow.png", 0.4, pngBytes(8, 8), "image/png");
  auto r = ImageRequest::create(server.url("/slow.png"));
  int frames = fetch(r);
  EXPECT_TRUE(r->isDone());
  EXPECT_NE(r->texture(), nullptr) << r->error();
  EXPECT_GT(frames, 3) << "frames kept running while the answer was on its way";
}

// A routine waits for the request as the creative download does.
class AdsImageFetcher : public Component {
 public:
  TR_COMPONENT(AdsImageFetcher)
  std::string url;
  std::shared_ptr<Texture> texture;
  bool ended = false;
  void start() override { startRoutine(fetch()); }
  Routine fetch() {
    // The request is a local of the coroutine, so it stays alive in the coroutine's frame while
    // the routine is suspended.
    auto req = ImageRequest::create(url);
    co_await waitFor(req->send());
    if (!req->isNetworkError() && !req->isHttpError()) texture = req->texture();
    // Set on success and on failure alike, so whoever waits on it stops waiting; a null texture
    // then tells that the download failed.
    ended = true;
  }
  static void reflect(TypeBuilder<AdsImageFetcher>&) {}
};
TR_REGISTER(AdsImageFetcher)

TEST_F(NetImageRequest, ATimedRoutineWaitsForIt) {
  server.serve("/c.png", pngBytes(16, 16), "image/png");
  t.writeScene("Empty", {{"objects", nlohmann::json::array()}});
  t.setScenes({"Empty"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto* f = t.engine->createObject("F")->addComponent<AdsImageFetcher>();
  // The address is filled in before any frame is run for this object, because fetch() reads it
  // once start() has launched the routine.
  f->url = server.url("/c.png");
  ASSERT_TRUE(runFramesUntil(*t.engine, [&] { return f->ended; }));
  ASSERT_NE(f->texture, nullptr);
  EXPECT_EQ(f->texture->width, 16);
}

// One way for a request to be refused. setUp prepares the test's own server and returns the
// address to ask for; limits may be null, which keeps the limits the test sets itself. A false
// httpError means a network error is expected instead.
struct NetLimitCase {
  const char* name;
  std::function<std::string(LoopbackServer&)> setUp;  // returns the address
  std::function<void(ImageRequestLimits&)> limits;
  bool httpError;
  long code;
  const char* errorMentions;
};

class NetImageRequestLimit : public NetImageRequest, public ::testing::WithParamInterface<NetLimitCase> {};

TEST_P(NetImageRequestLimit, RefusalEndsTheRequestWithAnErrorText) {
  const NetLimitCase& c = GetParam();
  std::string address = c.setUp(server);
  ImageRequestLimits l;
  l.connectTimeoutMs = 1000;
  l.totalTimeoutMs = 3000;
  // Applied after the two timeouts above, so a case can override them: NeverAnswers cuts the total
  // from 3000 ms to 400.
  if (c.limits) c.limits(l);
  auto r = ImageRequest::create(address, l);
  fetch(r);
  ASSERT_TRUE(r->isDone());
  // Exactly one of the two error flags must be set. A refusal after a good answer, such as a body
  // over the cap, counts as a network error although the code is 200.
  EXPECT_EQ(r->isHttpError(), c.httpError);
  EXPECT_EQ(r->isNetworkError(), !c.httpError);
  EXPECT_EQ(r->responseCode(), c.code);
  EXPECT_EQ(r->texture(), nullptr);
  EXPECT_NE(r->error().find(c.errorMentions), std::string::npos) << "error text: " << r->error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetImageRequestLimit,
    ::testing::Values(
        NetLimitCase{"NotFound",
                  [](LoopbackServer& s) {
                    s.serve("/gone.png", "no", "text/plain", 404);
                    return s.url("/gone.png");
                  },
                  nullptr, true, 404, "404"},
        NetLimitCase{"ServerError",
                  [](LoopbackServer& s) {
                    s.serve("/boom.png", "no", "text/plain", 500);
                    return s.url("/boom.png");
                  },
                  nullptr, true, 500, "500"},
        NetLimitCase{"FileScheme", [](LoopbackServer&) { return std::string("file:///etc/hostname"); }, nullptr, false, 0,
                  "only http and https"},
        NetLimitCase{"RedirectToFile",
                  [](LoopbackServer& s) {
                    // The first address is plain http, so the scheme has to be checked again at
                    // each redirect. The code stays 302, from the last answer received.
                    s.redirect("/to-file", "file:///etc/hostname");
                    return s.url("/to-file");
                  },
                  nullptr, false, 302, "http"},
        NetLimitCase{"TooManyRedirects",
                  [](LoopbackServer& s) {
                    // Four hops, r1 to r2, r3, r4 and r5, are one more than the limit of 3. The
                    // request ends on a 302 and r5 is not fetched.
                    s.redirect("/r1", "/r2");
                    s.redirect("/r2", "/r3");
                    s.redirect("/r3", "/r4");
                    s.redirect("/r4", "/r5");
                    s.serve("/r5", "x", "image/png");
                    return s.url("/r1");
                  },
                  nullptr, false, 302, "more than 3 redirects"},
        NetLimitCase{"BodyOverTheCap",
                  [](LoopbackServer& s) {
                    s.serve("/big.png", std::string(300000, 'x'), "image/png");
                    return s.url("/big.png");
                  },
                  [](ImageRequestLimits& l) { l.maxBodyBytes = 100000; }, false, 200, "larger than 100000 bytes"},
        NetLimitCase{"ImageOverTheSizeCap",
                  [](LoopbackServer& s) {
                    // Only the width breaks the cap, 300 against 256, while the height of 20 is
                    // well inside: one side too long is enough.
                    s.serve("/wide.png", pngBytes(300, 20), "image/png");
                    return s.url("/wide.png");
                  },
                  [](ImageRequestLimits& l) { l.maxImageSide = 256; }, false, 200, "300x20"},
        NetLimitCase{"NotAnImage",
                  [](LoopbackServer& s) {
                    s.serve("/page.png", "<html>hello</html>", "text/html");
                    return s.url("/page.png");
                  },
                  nullptr, false, 200, "not a PNG or JPEG image"},
        NetLimitCase{"Truncated",
                  [](LoopbackServer& s) {
                    std::string png = pngBytes(64, 64);
                    // Sends half of the PNG's bytes but passes the full size along, so the body
                    // ends before the promised length.
                    s.serveTruncated("/cut.png", png.substr(0, png.size() / 2), png.size(), "image/png");
                    return s.url("/cut.png");
                  },
                  nullptr, false, 200, ""},
        NetLimitCase{"NeverAnswers",
                  [](LoopbackServer& s) {
                    s.serveSilent("/silent.png");
                    return s.url("/silent.png");
                  },
                  [](ImageRequestLimits& l) { l.totalTimeoutMs = 400; }, false, 0, "timed out"},
        NetLimitCase{"Refused",
                  [](LoopbackServer&) {
                    return "http://127.0.0.1:" + std::to_string(refusedLoopbackPort()) + "/x.png";
                  },
                  nullptr, false, 0, "onnect"}),
    [](const auto& i) { return std::string(i.param.name); });

// A listening socket whose queue is full and which never accepts: new
// connections are never completed, so only the connect timeout ends them.
class UnansweredPort {
 public:
  // The port is left at 0, so the system picks a free one, and getsockname reads back which. The
  // same address is then used for the filler connections.
  UnansweredPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 3; ++i) {  // fill the accept queue
      // Non-blocking, because a connect that finds the queue full would otherwise hold up the
      // constructor.
      int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(c);
    }
  }
  // The object owns the listening socket and the fillers, and keeps them all open until the test
  // is over.
  ~UnansweredPort() {
    for (int c : fillers_) ::close(c);
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1, port_ = 0;
  std::vector<int> fillers_;
};

TEST_F(NetImageRequest, ConnectTimeoutEndsAConnectionThatIsNeverAccepted) {
  UnansweredPort port;
  ImageRequestLimits l;
  // The total timeout of 20 seconds is longer than the 10 seconds fetch() waits, so a request that
  // is done in time was ended by the 300 ms connect timeout.
  l.connectTimeoutMs = 300;
  l.totalTimeoutMs = 20000;
  auto r = ImageRequest::create("http://127.0.0.1:" + std::to_string(port.port()) + "/x.png", l);
  fetch(r, 10);
  ASSERT_TRUE(r->isDone());
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
  // The first letter is left out so that the check matches both \"Connect\" and \"connect\".
  EXPECT_NE(r->error().find("onnect"), std::string::npos) << "the connect timeout, not the total one: " << r->error();
}

TEST_F(NetImageRequest, TwoRedirectsAreFollowed) {
  // Two hops stay within the limit of 3, and the one hit on the last path shows that the picture
  // was fetched once.
  server.redirect("/r1", "/r2");
  server.redirect("/r2", "/final.png");
  server.serve("/final.png", pngBytes(4, 4), "image/png");
  auto r = ImageRequest::create(server.url("/r1"));
  fetch(r);
  EXPECT_FALSE(r->isNetworkError()) << r->error();
  ASSERT_NE(r->texture(), nullptr);
  EXPECT_EQ(server.hits("/final.png"), 1);
}

// This engine never gets installWebRequests(). The operation must be done when send() returns, as
// no frame is run here, or a routine waiting on it would hang.
TEST(NetImageRequestBare, WithoutTheSystemTheRequestEndsAtOnce) {
  TestEngine bare;
  auto r = ImageRequest::create("http://127.0.0.1:1/x.png");
  auto op = r->send();
  EXPECT_TRUE(op->done);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->error().empty());
}

TEST_F(NetImageRequest, AbortEndsItAsANetworkError) {
  server.serveSilent("/silent.png");
  auto r = ImageRequest::create(server.url("/silent.png"));
  r->send();
  // The server stays silent, so after these frames the request is still open and abort() has
  // something to end.
  t.frames(3);
  r->abort();
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_EQ(r->error(), "aborted");
  // No frame has run since abort(), so the system must have let go of the request within that
  // call.
  EXPECT_EQ(WebRequestSystem::current()->active(), 0u);
}

}  // namespace
}  // namespace tr::test
