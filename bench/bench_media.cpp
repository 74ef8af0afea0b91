// Throughput of the media modules: image decoding, text layout and mixing.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/synth_clips.h"
#include "platform/font/font_atlas.h"
#include "platform/font/text_layout.h"
#include "platform/image/image_codec.h"

namespace {

// Measures four media operations on fixed inputs prepared before each timed loop. The picture made
// here feeds both image timings: one decodes its PNG bytes, the other decodes them once and then
// encodes the pixels repeatedly. Text layout and mixing likewise reuse one loaded font and one set
// of started voices.
std::vector<uint8_t> gradientPng(int side) {
  tr::Image img;
  img.width = img.height = side;
  img.rgba.resize(size_t(side) * size_t(side) * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * size_t(side) + size_t(x)) * 4];
      // The casts keep the low eight bits, so the ramps restart every 256 pixels: x = 300 stores
      // 44.
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 255;
    }
  std::vector<uint8_t> bytes;
  tr::encodePng(img, bytes, nullptr);
  return bytes;
}

void BM_ImageDecodePng512(benchmark::State& state) {
  std::vector<uint8_t> bytes = gradientPng(512);
  for (auto _ : state) {
    tr::Image img;
    benchmark::DoNotOptimize(tr::decodeImage(bytes, img, nullptr));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 512 * 4);
}
BENCHMARK(BM_ImageDecodePng512);

void BM_ImageEncodePng512(benchmark::State& state) {
  std::vector<uint8_t> bytes = gradientPng(512);
  tr::Image img;
  // Decoded once, untimed, to get raw pixels for the encoder.
  tr::decodeImage(bytes, img, nullptr);
  for (auto _ : state) {
    std::vector<uint8_t> out;
    benchmark::DoNotOptimize(tr::encodePng(img, out, nullptr));
  }
  // Counts raw pixel bytes, 1,048,576 a pass, as the decoding benchmark does, so the two rates
  // compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 512 * 4);
}
BENCHMARK(BM_ImageEncodePng512);

void BM_TextLayoutParagraph(benchmark::State& state) {
  tr::FontAtlas font;
  font.loadDefault(32);
  const std::string text =
      "Race through the harbour district, collect every coin and reach the finish line before the timer "
      "runs out. Drift through corners to fill the boost gauge.";
  for (auto _ : state) {
    tr::TextLayout l = tr::layoutText(font, text, 24, 400, tr::TextAlign::Center, 400);
    benchmark::DoNotOptimize(l.quads.data());
  }
  // An item is one byte of the text, not one laid-out quad.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextLayoutParagraph);

void BM_AudioMix16Voices(benchmark::State& state) {
  tr::AudioMixer mixer;
  auto engine = tr::synthClip("engine");
  for (uint32_t i = 0; i < 16; ++i) mixer.play(engine, 0.05f, true, i);
  // Room for 1024 frames of two samples each; mix is given the frame count, not the 2048 floats.
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  // Items are output frames, so a pass counts 1024 however many voices are mixed.
  state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_AudioMix16Voices);

}  // namespace
