/*
 * Feeds byte strings to decodeUtf8Next until each is used up and compares the code points with a
 * table. For malformed input the table expects one replacement character per bad byte: "\xE2\x82z"
 * gives two of them and then z.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font/utf8.h"

namespace tr {
namespace {

std::u32string decodeAll(std::string_view s) {
  std::u32string out;
  // The header has no step because decodeUtf8Next itself moves pos past what it consumed; the
  // check below relies on that.
  for (size_t pos = 0; pos < s.size();) {
    size_t before = pos;
    out.push_back(decodeUtf8Next(s, pos));
    if (pos <= before) ADD_FAILURE() << "decoder did not advance";
  }
  return out;
}

TEST(Utf8, DecodesValidAndReplacesMalformedSequences) {
  constexpr char32_t R = kReplacementChar;
  struct Case {
    const char* name;
    std::string in;
    std::u32string expected;
  };
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"latin-1 e acute", "caf\xC3\xA9", U"caf\u00E9"},
      {"euro sign", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"lone continuation", "a\x80z", {U'a', R, U'z'}},
      {"truncated at end", "a\xC3", {U'a', R}},
      {"truncated mid text", "\xE2\x82z", {R, R, U'z'}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead bytes", "\xFF\xFE", {R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeAll(c.in), c.expected);
  }
}

}  // namespace
}  // namespace tr
