// UTF-8 decoding for text layout: one code point at a time, never failing.
#pragma once
#include <cstddef>
#include <string_view>

namespace tr {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[pos] and moves pos past it.
// Malformed input (stray continuation bytes, truncated or overlong sequences,
// surrogates, values above U+10FFFF) yields U+FFFD and skips one byte, so a
// bad byte never swallows the valid text after it. pos must be < text.size().
char32_t decodeUtf8Next(std::string_view text, size_t& pos);

}  // namespace tr
