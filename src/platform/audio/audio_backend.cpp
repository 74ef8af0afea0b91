/*
 * Gives the backend interface's virtual destructor its one definition.
 */
#include "platform/audio/audio_backend.h"

namespace tr {

AudioBackend::~AudioBackend() = default;

}  // namespace tr
