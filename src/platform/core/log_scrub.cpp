#include "platform/core/log_scrub.h"

#include <cctype>

namespace tr {
namespace {

bool schemeChar(char c, bool first) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// Length of the "scheme:" at the start of `s`, 0 when there is none.
size_t schemeLength(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && schemeChar(s[i], i == 0)) ++i;
  return i > 0 && i < s.size() && s[i] == ':' ? i + 1 : 0;
}

bool endsToken(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' ||
         c == ')' || c == ']' || c == '}' || c == ',';
}

}  // namespace

std::string scrubAddress(std::string_view a) {
  size_t scheme = schemeLength(a);
  if (scheme == 0) return std::string(a);
  std::string_view rest = a.substr(scheme);
  std::string out(a.substr(0, scheme));
  if (rest.starts_with("//")) {
    out += "//";
    rest.remove_prefix(2);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    out += authority;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  out += rest.substr(0, rest.find_first_of("?#"));
  return out;
}

std::string scrubAddressesIn(std::string_view text) {
  size_t mark = text.find("://");
  if (mark == std::string_view::npos) return std::string(text);
  std::string out;
  size_t done = 0;  // text before this is in `out`
  while (mark != std::string_view::npos) {
    size_t start = mark;
    while (start > done && schemeChar(text[start - 1], false)) --start;
    while (start < mark && !schemeChar(text[start], true)) ++start;  // a scheme starts with a letter
    size_t end = mark + 3;
    while (end < text.size() && !endsToken(text[end])) ++end;
    if (start < mark) {
      out.append(text.substr(done, start - done));
      out += scrubAddress(text.substr(start, end - start));
    } else {
      out.append(text.substr(done, end - done));  // "://" with no scheme before it
    }
    done = end;
    mark = text.find("://", done);
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace tr
