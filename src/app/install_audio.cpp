// Placeholder until the audio backend is wired in.
#include "app/app.h"

namespace tr {
void installAudio(Engine&, bool) {}
}  // namespace tr
