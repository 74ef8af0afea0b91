#include <memory>

#include "app/app.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/core/engine.h"

namespace tr {
// Headless runs never open a device; window runs fall back to silence (with
// one line in the log) when no device opens.
void installAudio(Engine& engine, bool headless) { engine.addSystem(std::make_unique<AudioEngineSystem>(!headless)); }
}  // namespace tr
