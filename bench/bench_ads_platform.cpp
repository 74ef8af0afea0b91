// Remote settings parsing (an 80-key answer, as the ad configuration's keys
// come) and one image request end to end over the loopback server.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/image/image_codec.h"
#include "platform/net/image_request.h"
#include "platform/net/remote_settings.h"
#include "platform/net/web_request_system.h"
#include "platform/render/texture.h"
#include "support/loopback_server.h"

namespace tr {
namespace {

// Prepares the inputs of two timings outside their loops: JSON text built here goes straight to
// the settings parser, while a generated picture is encoded, served locally and fetched back
// through the engine's web requests. The second loop polls without pause until each request is
// done, so no frame wait is counted.
std::string settings80() {
  nlohmann::json j = nlohmann::json::object();
  for (int i = 0; i < 80; ++i) {
    std::string k = "AdKey_" + std::to_string(i);
    // Value kinds rotate with the index: key 0 is true, key 1 a string, key 2 the number 14, key 3
    // false.
    if (i % 3 == 0) j[k] = (i % 2) == 0;
    else if (i % 3 == 1) j[k] = "https://example.invalid/creative/" + std::to_string(i) + ".png";
    else j[k] = i * 7;
  }
  return j.dump();
}

void BM_RemoteSettingsParse_80Keys(benchmark::State& state) {
  std::string text = settings80();
  for (auto _ : state) {
    RemoteValues v;
    bool ok = RemoteSettingsService::parse(text, v, nullptr);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RemoteSettingsParse_80Keys);

void BM_ImageRequest_Loopback256(benchmark::State& state) {
  Image img;
  img.width = img.height = 256;
  img.rgba.resize(256 * 256 * 4);
  // The shifted term changes every 512 bytes, half a row; without it all rows would be equal, as i
  // * 37 repeats every 256 bytes.
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t((i * 37) ^ (i >> 9));
  std::vector<uint8_t> png;
  encodePng(img, png, nullptr);
  test::LoopbackServer server;
  server.serve("/creative.png", std::string(png.begin(), png.end()), "image/png");
  EngineOptions eo;
  eo.inMemoryPrefs = true;
  Engine engine(eo);
  WebRequestSystem& web = installWebRequests(engine);
  std::string url = server.url("/creative.png");
  for (auto _ : state) {
    auto r = ImageRequest::create(url);
    r->send();
    while (!r->isDone()) web.poll();  // the main loop's frames, back to back
    if (!r->texture()) state.SkipWithError(r->error().c_str());
    benchmark::DoNotOptimize(r->texture());
  }
  // Counts the encoded PNG's bytes, not the 262,144 bytes of decoded pixels.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(png.size()));
}
BENCHMARK(BM_ImageRequest_Loopback256)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tr
