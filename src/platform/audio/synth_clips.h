// The game's sound effects, synthesised at start-up since no sound files ship:
// "click", "coin", "hit", "finish" (one-shots), "engine" (a hum that loops
// without a seam) and "reverse" (a beep pattern that loops).
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace tr {

inline constexpr std::array<std::string_view, 6> kSynthClipNames = {"click", "coin", "hit",
                                                                    "finish", "engine", "reverse"};

// A fresh clip at 44100 Hz, or nullptr for an unknown name. Deterministic;
// callers that play a clip often should keep the pointer.
std::shared_ptr<const AudioClip> synthClip(std::string_view name);

}  // namespace tr
