// Trimming by a class of scalars, and splitting text into lines.
#include <algorithm>

#include "text/scalar_decoding.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

// Decodes scalar by scalar so that no multi-byte character is cut. The first scalar outside the
// set fixes the beginning and the last one moves the end, so set members between them stay: with
// spaces in the set, "  a b " gives begin 2, end 5 and "a b". The result is a view into the
// argument.
template <typename InSet>
std::string_view trimmed(std::string_view s, InSet inSet) {
  std::size_t begin = s.size(), end = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    if (!inSet(decodeScalar(s, i))) {
      begin = std::min(begin, start);
      end = i;
    }
  }
  // When every scalar is in the set, or the text is empty, begin is never below end and the result
  // is empty.
  return begin < end ? s.substr(begin, end - begin) : std::string_view();
}

}  // namespace

std::string_view trimmedWhitespaceAndNewlines(std::string_view s) { return trimmed(s, isWhitespaceOrNewline); }

std::string_view trimmedSpacesAndTabs(std::string_view s) { return trimmed(s, isSpaceOrTab); }

std::string_view trimmedWhiteSpaceProperty(std::string_view s) { return trimmed(s, isWhiteSpaceProperty); }

std::vector<std::string_view> splitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t breakStart = i;
    if (!isLineBreak(decodeScalar(s, i))) continue;
    lines.push_back(s.substr(start, breakStart - start));
    // A "\r\n" pair counts as one break, so "a\r\nb\n" gives "a", "b" and a last empty line.
    if (s[breakStart] == '\r' && i < s.size() && s[i] == '\n') ++i;
    start = i;
  }
  lines.push_back(s.substr(start));
  return lines;
}

std::string joined(std::span<const std::string> parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace brindlet::text
