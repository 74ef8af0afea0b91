// Writes a file so that a reader only ever sees the old or the new whole
// contents: the bytes go to a temporary file beside it, are flushed to the
// disk, and the temporary file is renamed over the target.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tr {

// `midWrite`, for tests, runs after the first half of the bytes reached the
// temporary file (a test kills the process there).
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const std::function<void()>& midWrite = {});

}  // namespace tr
