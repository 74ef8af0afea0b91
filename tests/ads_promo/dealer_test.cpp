// The creative cache against a loopback server of its own: which switches
// start which downloads, the wait for an address, failures (server error,
// not an image, too large) logged with the request's own text, the image
// stored before its flag, and a later failure after a success.
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/image_request.h"
#include "platform/net/web_request_system.h"
#include "promo_fixture.h"
#include "support/loopback_server.h"

namespace tr::test {
namespace {

// Joins the dealer under test to a local server. Answers are looked up by path, and the path of
// each request is kept, so a test can check both what was fetched and what was not. The server
// answers on threads of its own, so the mutex guards the two containers they share with the test.
class DealerTest : public PromoTest {
 protected:
  // The answers are in place before load() runs, so no request can arrive ahead of them.
  void SetUp() override {
    PromoTest::SetUp();
    installWebRequests(*t.engine);
    // Every request is counted and its path kept, whatever it asks for.
    server.handle(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      // A path with no registered answer gets this 404, which is what the missing-picture cases
      // rely on.
      Answer a{404, "not here", "text/plain"};
      {
        // Held just long enough to note the path and copy the answer; the response is then filled
        // from the copy without the lock.
        std::lock_guard<std::mutex> l(mu);
        paths.push_back(req.path);
        if (auto it = answers.find(req.path); it != answers.end()) a = it->second;
      }
      res.status = a.status;
      res.set_content(a.body, a.type.c_str());
    });
    // The two pictures differ in colour and width, 6 against 4, so a stored image shows which one
    // it came from.
    answer("/red.png", {200, bytesOf(pngOf(Color(1, 0, 0, 1), 6, 4)), "image/png"});
    answer("/blue.png", {200, bytesOf(pngOf(Color(0, 0, 1, 1), 4, 4)), "image/png"});
    answer("/page.html", {200, "<html><body>not a picture</body></html>", "text/html"});
    answer("/huge.png", {200, bytesOf(noisePng(256)), "image/png"});
    load();
  }
  static std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
  // A picture that does not compress: a body of well over 100 KB.
  static std::vector<uint8_t> noisePng(int side) {
    Texture tex(side, side);
    uint32_t x = 12345;
    // A linear congruential generator with a fixed seed, taking the top byte of each step. The
    // noise is the same in every run, and PNG can hardly shrink it: a side of 256 gives 262,144
    // raw bytes.
    for (uint8_t& b : tex.rgba) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> out;
    EXPECT_TRUE(tex.encodePng(out));
    return out;
  }
  struct Answer {
    int status;
    std::string body, type;
  };
  void answer(const std::string& path, Answer a) {
    std::lock_guard<std::mutex> l(mu);
    answers[path] = std::move(a);
  }

  // Returns a copy taken under the lock, as a request may add a path at any moment.
  std::vector<std::string> requested() {
    std::lock_guard<std::mutex> l(mu);
    return paths;
  }
  // Frames (with a little real time for the transfers) until `done`.
  bool until(const std::function<bool()>& done, double seconds = 10) {
    // The deadline is in real time, not engine time, because transfers go on between frames at
    // their own pace.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      t.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The error text a request for this address ends with, asked directly.
  std::string errorTextOf(const std::string& address, ImageRequestLimits limits = {}) {
    auto r = ImageRequest::create(address, limits);
    auto op = r->send();
    EXPECT_TRUE(until([&] { return op->done; }));
    return r->error();
  }
  // Counts error lines whose context begins with the dealer's name; rfind from position 0 matches
  // only a prefix. Errors logged by other parts don't count.
  int dealerErrors(const LogCapture& log) const {
    int n = 0;
    for (const LogLine& l : log.lines())
      if (l.level == LogLevel::Error && l.context.rfind("OfflineAdDealer", 0) == 0) ++n;
    return n;
  }
  // Looks at all 17 flags: five interstitials and three banner sizes with four slots each.
  bool anyFlag() const {
    const OfflineAdDealer& d = *dealer_;
    for (bool f : {d.exitInterAdTextureLoaded, d.loadingInterAdTextureLoaded, d.failInterAdTextureLoaded,
                   d.pauseInterAdTextureLoaded, d.completeInterAdTextureLoaded, d.iconAdTextureLoaded1,
                   d.smallAdTextureLoaded1, d.largeAdTextureLoaded1, d.iconAdTextureLoaded2, d.smallAdTextureLoaded2,
                   d.largeAdTextureLoaded2, d.iconAdTextureLoaded3, d.smallAdTextureLoaded3, d.largeAdTextureLoaded3,
                   d.iconAdTextureLoaded4, d.smallAdTextureLoaded4, d.largeAdTextureLoaded4})
      if (f) return true;
    return false;
  }
  // Every address of the configuration set to a path of the server.
  void allAddresses() {
    AdsDataManager& c = config();
    for (std::string* a :
         {&c.iconAdTextureWebAddress1, &c.iconAdTextureWebAddress2, &c.iconAdTextureWebAddress3,
          &c.iconAdTextureWebAddress4, &c.smallAdTextureWebAddress1, &c.smallAdTextureWebAddress2,
          &c.smallAdTextureWebAddress3, &c.smallAdTextureWebAddress4, &c.largeAdTextureWebAddress1,
          &c.largeAdTextureWebAddress2, &c.largeAdTextureWebAddress3, &c.largeAdTextureWebAddress4,
          &c.loadingInterAdTextureWebAddress, &c.pauseInterAdTextureWebAddress, &c.completeInterAdTextureWebAddress,
          &c.exitInterAdTextureWebAddress})
      *a = server.url("/red.png");
    // The fail slot gets a path of its own while the other 16 share one, so the request list shows
    // whether it alone was fetched.
    c.failInterAdTextureWebAddress = server.url("/fail.png");
    answer("/fail.png", {200, bytesOf(pngOf(Color(1, 0, 0, 1), 6, 4)), "image/png"});
  }

  std::map<std::string, Answer> answers;
  std::mutex mu;
  std::vector<std::string> paths;
  // Declared last and so destroyed first, before the mutex and containers that its handler uses.
  LoopbackServer server;
};

TEST_F(DealerTest, EverySwitchOffStartsNothing) {
  allAddresses();
  // With every switch off, GetAds must not even start a waiting routine, so the count has to stay
  // the same.
  const size_t routines = t.engine->scheduler().routineCount();
  dealer().GetAds();
  EXPECT_EQ(t.engine->scheduler().routineCount(), routines);
  // Real pauses between the frames give an unwanted request time to reach the server and be noted.
  for (int i = 0; i < 30; ++i) {
    t.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(requested().empty());
  EXPECT_FALSE(anyFlag());
}

TEST_F(DealerTest, OnlyTheFailSwitchMakesExactlyOneRequestForItsAddress) {
  allAddresses();
  config().OfflineFailInterstitialAdsOnOff = true;
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealer().failInterAdTextureLoaded; }));
  // Further frames after success would reveal a second request or a download for another slot.
  for (int i = 0; i < 20; ++i) t.frames(1);
  EXPECT_EQ(requested(), std::vector<std::string>{"/fail.png"});
  ASSERT_NE(dealer().failInterAdTexture, nullptr);
  EXPECT_EQ(dealer().failInterAdTexture->width, 6);
  EXPECT_EQ(dealer().failInterAdTexture->pixel(0, 0), Color(1, 0, 0, 1));
  // Cleared by hand so that the check of all flags covers just the other 16.
  dealer().failInterAdTextureLoaded = false;
  EXPECT_FALSE(anyFlag()) << "no other creative was touched";
}

// Counts the routines each switch adds, one for every slot in its group. The fail switch is
// covered by the test above.
TEST_F(DealerTest, EachSwitchStartsItsOwnGroup) {
  struct Row {
    bool AdsDataManager::*onOff;
    int downloads;
  } rows[] = {{&AdsDataManager::OfflineIconBannerAdsOnOff, 4},
              {&AdsDataManager::OfflineSmallBannerAdsOnOff, 4},
              {&AdsDataManager::OfflineLargeBannerAdsOnOff, 4},
              {&AdsDataManager::OfflineLoadingInterstitialAdsOnOff, 1},
              {&AdsDataManager::OfflinePausegInterstitialAdsOnOff, 1},
              {&AdsDataManager::OfflineCompleteInterstitialAdsOnOff, 1},
              {&AdsDataManager::OfflineExitInterstitialAdsOnOff, 1}};
  for (const Row& r : rows) {
    // Routines from earlier rows may still be counted, so each row compares with a fresh count. No
    // frame runs between the two readings, so nothing can finish in between.
    const size_t before = t.engine->scheduler().routineCount();
    config().*r.onOff = true;
    dealer().GetAds();
    // Switched off again so that the next row's GetAds starts its own group and not this one as
    // well.
    config().*r.onOff = false;
    // On failure the pointer difference prints the index of the row.
    EXPECT_EQ(t.engine->scheduler().routineCount() - before, size_t(r.downloads)) << (&r - rows);
  }
}

// The address is read again while the routine waits, so one filled in after GetAds still starts
// the download with no second call.
TEST_F(DealerTest, AnEmptyAddressWaitsAndALaterAddressStartsTheDownload) {
  config().OfflineLargeBannerAdsOnOff = true;
  dealer().GetAds();
  for (int i = 0; i < 50; ++i) t.frames(1);
  EXPECT_TRUE(requested().empty());
  EXPECT_FALSE(dealer().largeAdTextureLoaded3);
  config().largeAdTextureWebAddress3 = server.url("/blue.png");
  ASSERT_TRUE(until([&] { return dealer().largeAdTextureLoaded3; }));
  // One request from a group of four: the three slots without an address sent nothing.
  EXPECT_EQ(requested(), std::vector<std::string>{"/blue.png"});
  EXPECT_EQ(dealer().largeAdTexture3->pixel(1, 1), Color(0, 0, 1, 1));
  EXPECT_FALSE(dealer().largeAdTextureLoaded1) << "the others still wait";
}

TEST_F(DealerTest, TheImageIsStoredBeforeItsFlag) {
  config().OfflineIconBannerAdsOnOff = true;
  config().iconAdTextureWebAddress2 = server.url("/red.png");
  dealer().GetAds();
  bool sawImageWithoutFlag = false;
  // The condition runs between frames and so sees each intermediate state. It must catch one frame
  // with the image set and the flag still false; setting both in the same step would fail the
  // test.
  ASSERT_TRUE(until([&] {
    const bool image = dealer().iconAdTexture2 != nullptr, flag = dealer().iconAdTextureLoaded2;
    EXPECT_FALSE(flag && !image) << "never the flag without the image";
    sawImageWithoutFlag = sawImageWithoutFlag || (image && !flag);
    return flag;
  }));
  EXPECT_TRUE(sawImageWithoutFlag) << "the flag follows one wait after the image";
}

// An answer that is no usable image fails as a server error does: the
// request's error text is logged unchanged and the flag stays false.
struct FailCase {
  const char* name;
  const char* path;
  size_t maxBodyBytes;  // 0 = the default
  int maxImageSide;     // 0 = the default
};

// Adds the table of failing answers to the fixture, so each case gets its own engine, dealer and
// server.
class DealerFailure : public DealerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(DealerFailure, LogsTheRequestsErrorTextAndLeavesTheFlagFalse) {
  const FailCase& c = GetParam();
  // A zero leaves the dealer's default limit in place, so a case changes at most the limit it is
  // about.
  if (c.maxBodyBytes) dealer().limits.maxBodyBytes = c.maxBodyBytes;
  if (c.maxImageSide) dealer().limits.maxImageSide = c.maxImageSide;
  // Asked with the dealer's own limits, since the same picture can pass or fail depending on them.
  // This happens before the log capture starts, so the direct request can't add to the counts
  // below.
  const std::string expected = errorTextOf(server.url(c.path), dealer().limits);
  ASSERT_FALSE(expected.empty());
  // Puts a known picture in the slot first, so that a failure which cleared or replaced it would
  // be noticed.
  auto before = dealer().pauseInterAdTexture = solid(Color(1, 1, 1, 1));
  config().OfflinePausegInterstitialAdsOnOff = true;
  config().pauseInterAdTextureWebAddress = server.url(c.path);
  LogCapture log;
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealerErrors(log) > 0; }));
  // Ten more frames would show a repeated attempt or a second error line for the same failure.
  for (int i = 0; i < 10; ++i) t.frames(1);
  EXPECT_EQ(dealerErrors(log), 1);
  EXPECT_EQ(log.count(expected), 1) << "logged unchanged: " << expected;
  EXPECT_FALSE(dealer().pauseInterAdTextureLoaded);
  EXPECT_EQ(dealer().pauseInterAdTexture, before) << "the image field is left as it was";
}

// The noise picture serves two cases: its body of over 100 KB breaks the 16,384 byte cap, and its
// side of 256 breaks the cap of 128 with the body limit at its default.
INSTANTIATE_TEST_SUITE_P(Answers, DealerFailure,
                         ::testing::Values(FailCase{"NotFound", "/missing.png", 0, 0},
                                           FailCase{"NotAnImage", "/page.html", 0, 0},
                                           FailCase{"BodyOverTheCap", "/huge.png", 16 * 1024, 0},
                                           FailCase{"ImageOverTheSideCap", "/huge.png", 0, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calling GetAds again fetches the slot anew. The failure takes back the flag, so a reader must go
// by the flag and not by whether an image is present.
TEST_F(DealerTest, ALaterFailureClearsTheFlagAndKeepsThePreviousImage) {
  config().OfflineExitInterstitialAdsOnOff = true;
  config().exitInterAdTextureWebAddress = server.url("/red.png");
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealer().exitInterAdTextureLoaded; }));
  auto first = dealer().exitInterAdTexture;
  config().exitInterAdTextureWebAddress = server.url("/missing.png");
  LogCapture log;
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealerErrors(log) > 0; }));
  EXPECT_FALSE(dealer().exitInterAdTextureLoaded);
  // Compares the pointers: it is the very texture of the first download, not an equal copy.
  EXPECT_EQ(dealer().exitInterAdTexture, first);
}

// Describes a slot by pointers to members, so one test body can reach the switch, address, image
// and flag of any slot.
struct BoxCase {
  const char* name;
  bool AdsDataManager::*onOff;
  std::string AdsDataManager::*address;
  OfflineAdDealer::TexturePtr OfflineAdDealer::*image;
  bool OfflineAdDealer::*loaded;
  int width, height;  // what a 256x256 picture is kept as
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
class DealerBoxes : public DealerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DealerBoxes, ACreativeIsKeptAtMostAtItsSlotsSize) {
  const BoxCase& c = GetParam();
  config().*c.onOff = true;
  config().*c.address = server.url("/huge.png");
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealer().*c.loaded; }));
  const Texture& kept = *(dealer().*c.image);
  EXPECT_EQ(kept.width, c.width);
  EXPECT_EQ(kept.height, c.height);
  // Four bytes per pixel, so a 150x150 icon must hold 90,000. This shows that the pixels were
  // really reduced and not just the stated size.
  EXPECT_EQ(kept.rgba.size(), size_t(c.width) * size_t(c.height) * 4);
}

// The square source of 256 is shrunk to fit the banner slots, while the interstitial keeps its
// 256x256: a picture that already fits is not enlarged.
INSTANTIATE_TEST_SUITE_P(
    Slots, DealerBoxes,
    ::testing::Values(
        BoxCase{"Icon", &AdsDataManager::OfflineIconBannerAdsOnOff, &AdsDataManager::iconAdTextureWebAddress1,
                &OfflineAdDealer::iconAdTexture1, &OfflineAdDealer::iconAdTextureLoaded1, 150, 150},
        BoxCase{"Small", &AdsDataManager::OfflineSmallBannerAdsOnOff, &AdsDataManager::smallAdTextureWebAddress2,
                &OfflineAdDealer::smallAdTexture2, &OfflineAdDealer::smallAdTextureLoaded2, 60, 60},
        BoxCase{"Large", &AdsDataManager::OfflineLargeBannerAdsOnOff, &AdsDataManager::largeAdTextureWebAddress3,
                &OfflineAdDealer::largeAdTexture3, &OfflineAdDealer::largeAdTextureLoaded3, 250, 250},
        BoxCase{"Interstitial", &AdsDataManager::OfflineExitInterstitialAdsOnOff,
                &AdsDataManager::exitInterAdTextureWebAddress, &OfflineAdDealer::exitInterAdTexture,
                &OfflineAdDealer::exitInterAdTextureLoaded, 256, 256}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealerTest, ACreativeOverTheMemoryBudgetIsRefusedLikeAFailedDownload) {
  // Room for one 150x150 icon (90,000 bytes) but not a second.
  dealer().creativeBudgetBytes = 100000;
  // Two of the four icon slots have an address; the other two keep waiting and use none of the
  // budget.
  config().OfflineIconBannerAdsOnOff = true;
  config().iconAdTextureWebAddress1 = server.url("/huge.png");
  config().iconAdTextureWebAddress2 = server.url("/huge.png");
  LogCapture log;
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealerErrors(log) > 0; }));
  // Either download may finish first, so the test waits for an error and for a success without
  // fixing which slot gets which.
  ASSERT_TRUE(until([&] { return dealer().iconAdTextureLoaded1 || dealer().iconAdTextureLoaded2; }));
  EXPECT_NE(dealer().iconAdTextureLoaded1, dealer().iconAdTextureLoaded2) << "exactly one fits";
  // The refused picture must not be counted: 90,000 bytes are kept, and a second icon would have
  // made 180,000 against a budget of 100,000.
  EXPECT_EQ(dealer().keptCreativeBytes(), 150u * 150u * 4u);
  EXPECT_TRUE(log.contains("does not fit the creatives' memory budget of 100000 bytes", LogLevel::Error));
}

TEST_F(DealerTest, AllSeventeenFullSizeCreativesFitTheBudgetTogether) {
  // The shipped boxes: every slot filled with a picture larger than it.
  answer("/big.png", {200, bytesOf(pngOf(Color(0, 1, 0, 1), 1280, 720)), "image/png"});
  AdsDataManager& c = config();
  c.OfflineIconBannerAdsOnOff = c.OfflineSmallBannerAdsOnOff = c.OfflineLargeBannerAdsOnOff = true;
  c.OfflineLoadingInterstitialAdsOnOff = c.OfflineFailInterstitialAdsOnOff = true;
  c.OfflinePausegInterstitialAdsOnOff = c.OfflineCompleteInterstitialAdsOnOff = true;
  c.OfflineExitInterstitialAdsOnOff = true;
  for (std::string* a :
       {&c.iconAdTextureWebAddress1, &c.iconAdTextureWebAddress2, &c.iconAdTextureWebAddress3,
        &c.iconAdTextureWebAddress4, &c.smallAdTextureWebAddress1, &c.smallAdTextureWebAddress2,
        &c.smallAdTextureWebAddress3, &c.smallAdTextureWebAddress4, &c.largeAdTextureWebAddress1,
        &c.largeAdTextureWebAddress2, &c.largeAdTextureWebAddress3, &c.largeAdTextureWebAddress4,
        &c.loadingInterAdTextureWebAddress, &c.failInterAdTextureWebAddress, &c.pauseInterAdTextureWebAddress,
        &c.completeInterAdTextureWebAddress, &c.exitInterAdTextureWebAddress})
    *a = server.url("/big.png");
  LogCapture log;
  dealer().GetAds();
  const OfflineAdDealer& d = dealer();
  // The longer limit of 30 s allows for 17 downloads, each decoded and scaled.
  ASSERT_TRUE(until([&] {
    return d.iconAdTextureLoaded1 && d.iconAdTextureLoaded2 && d.iconAdTextureLoaded3 && d.iconAdTextureLoaded4 &&
           d.smallAdTextureLoaded1 && d.smallAdTextureLoaded2 && d.smallAdTextureLoaded3 && d.smallAdTextureLoaded4 &&
           d.largeAdTextureLoaded1 && d.largeAdTextureLoaded2 && d.largeAdTextureLoaded3 && d.largeAdTextureLoaded4 &&
           d.loadingInterAdTextureLoaded &&
           d.failInterAdTextureLoaded && d.pauseInterAdTextureLoaded && d.completeInterAdTextureLoaded &&
           d.exitInterAdTextureLoaded;
  }, 30));
  EXPECT_EQ(dealerErrors(log), 0);
  // The limit is 8,388,608 bytes. An interstitial kept at 720x405 takes 1,166,400, so five of that
  // size use 5,832,000 and leave about 2.5 million for the twelve banners.
  EXPECT_LE(d.keptCreativeBytes(), size_t(8) << 20);
  EXPECT_EQ(d.loadingInterAdTexture->width, 720) << "a 1280x720 picture in the 720x405 interstitial box";
  // The scale is 720 / 1280 = 0.5625, and 720 rows times that gives 405, so the picture fills the
  // box without distortion.
  EXPECT_EQ(d.loadingInterAdTexture->height, 405);
}

// An address with another scheme ends like a failed download, with an error logged, the flag false
// and no image stored.
TEST_F(DealerTest, OnlyHttpAndHttpsAreFetched) {
  config().OfflineCompleteInterstitialAdsOnOff = true;
  config().completeInterAdTextureWebAddress = "file:///etc/passwd";
  LogCapture log;
  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealerErrors(log) > 0; }));
  EXPECT_FALSE(dealer().completeInterAdTextureLoaded);
  EXPECT_EQ(dealer().completeInterAdTexture, nullptr);
}

}  // namespace
}  // namespace tr::test
