#include "platform/audio/synth_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tr {
namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// Deterministic white noise, so clips are identical on every run.
struct Noise {
  uint32_t state = 0x12345678u;
  double next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

double sine(double freq, double t) { return std::sin(kTau * freq * t); }
double rampIn(double t, double seconds) { return std::min(1.0, t / seconds); }

// Renders seconds of audio from f(t) and scales the peak to 0.8.
std::vector<float> render(double seconds, const std::function<double(double)>& f) {
  std::vector<float> s(size_t(seconds * kRate));
  double peak = 0;
  std::vector<double> raw(s.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    raw[i] = f(double(i) / kRate);
    peak = std::max(peak, std::abs(raw[i]));
  }
  double gain = peak > 0 ? 0.8 / peak : 0;
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(raw[i] * gain);
  return s;
}

std::vector<float> click() {
  Noise noise;
  return render(0.025, [&](double t) {
    return (0.7 * sine(2000, t) + 0.3 * noise.next()) * std::exp(-t / 0.004) * rampIn(t, 0.0005);
  });
}

std::vector<float> coin() {
  return render(0.35, [](double t) {
    double f = t < 0.08 ? 987.77 : 1318.51;  // B5 then E6
    double env = t < 0.08 ? 1.0 : std::exp(-(t - 0.08) / 0.09);
    double tail = std::min(1.0, (0.35 - t) / 0.01);  // reach silence at the end
    return (sine(f, t) + 0.3 * sine(3 * f, t)) * env * rampIn(t, 0.002) * tail;
  });
}

std::vector<float> hit() {
  Noise noise;
  double phase = 0, lowNoise = 0;
  return render(0.3, [&](double t) {
    double f = 50 + 90 * std::exp(-t / 0.05);  // pitch drops like a thud
    phase += kTau * f / kRate;
    lowNoise += 0.2 * (noise.next() - lowNoise);
    return (std::sin(phase) + 0.6 * lowNoise) * std::exp(-t / 0.07) * rampIn(t, 0.001);
  });
}

std::vector<float> finish() {
  static constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
  constexpr double kStep = 0.15, kLength = 1.2;
  return render(kLength, [](double t) {
    int n = std::min(3, int(t / kStep));
    double local = t - n * kStep;
    double f = kNotes[n];
    double decay = n < 3 ? std::exp(-local / 0.2) : std::exp(-local / 0.35);
    double tail = std::min(1.0, (kLength - t) / 0.02);
    return (sine(f, t) + 0.25 * sine(2 * f, t)) * decay * rampIn(local, 0.004) * tail;
  });
}

// Whole-hertz partials over exactly one second repeat sample-exactly, so the
// clip loops without a click.
std::vector<float> engine() {
  return render(1.0, [](double t) {
    double tone = sine(50, t) + 0.6 * sine(100, t) + 0.35 * sine(150, t) + 0.2 * sine(200, t);
    return tone * (1.0 + 0.25 * sine(25, t));
  });
}

// Half a second of 1 kHz beep, half a second of silence; loops as a pattern.
std::vector<float> reverse() {
  return render(1.0, [](double t) {
    if (t >= 0.5) return 0.0;
    double edge = std::min(rampIn(t, 0.005), rampIn(0.5 - t, 0.005));
    return sine(1000, t) * edge;
  });
}

}  // namespace

std::shared_ptr<const AudioClip> synthClip(std::string_view name) {
  static const std::pair<std::string_view, std::vector<float> (*)()> kMakers[] = {
      {"click", click}, {"coin", coin}, {"hit", hit}, {"finish", finish}, {"engine", engine}, {"reverse", reverse}};
  for (const auto& [clipName, make] : kMakers) {
    if (clipName != name) continue;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = kRate;
    clip->samples = make();
    return clip;
  }
  return nullptr;
}

}  // namespace tr
