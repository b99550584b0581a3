// User-perceived characters: ICU's extended grapheme clusters under the root locale, found
// directly on the UTF-8 bytes so that every boundary is a byte offset into the text.
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cstdlib>
#include <memory>

#include "text/text.h"

namespace brindlet::text {

namespace {

// A character break iterator per thread: creating one is costly, using one is not thread-safe.
icu::BreakIterator& characterBreaks() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) std::abort();  // ICU's data is missing: nothing can work
    return made;
  }();
  return *iterator;
}

// In ASCII text every byte is a character except that CR LF is one.
bool isSimpleAscii(std::string_view s) { return isAscii(s) && s.find('\r') == std::string_view::npos; }

// Calls visit(begin, end) for each character of s in order until visit returns false.
template <typename Visit>
void forEachCharacter(std::string_view s, Visit visit) {
  if (s.empty()) return;
  if (isSimpleAscii(s)) {
    for (std::size_t i = 0; i < s.size(); ++i)
      if (!visit(i, i + 1)) return;
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
  icu::BreakIterator& breaks = characterBreaks();
  breaks.setText(utext, status);
  if (U_FAILURE(status)) {
    utext_close(utext);
    return;
  }
  int32_t begin = breaks.first();
  for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; begin = end, end = breaks.next())
    if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) break;
  utext_close(utext);
}

}  // namespace

std::size_t characterCount(std::string_view s) {
  if (isSimpleAscii(s)) return s.size();
  std::size_t count = 0;
  forEachCharacter(s, [&](std::size_t, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  forEachCharacter(s, [&](std::size_t begin, std::size_t end) {
    out.push_back(s.substr(begin, end - begin));
    return true;
  });
  return out;
}

std::string_view prefix(std::string_view s, std::size_t n) {
  if (isSimpleAscii(s)) return s.substr(0, n);
  std::size_t count = 0, length = 0;
  forEachCharacter(s, [&](std::size_t, std::size_t end) {
    if (count == n) return false;
    ++count;
    length = end;
    return true;
  });
  return s.substr(0, length);
}

std::string truncated(std::string_view s, std::size_t n) {
  const std::string_view head = prefix(s, n);
  if (head.size() == s.size()) return std::string(s);
  std::string out(head);
  out += "\u2026";
  return out;
}

}  // namespace brindlet::text
