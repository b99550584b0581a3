// Case mapping and case-insensitive matching.
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/stringoptions.h>

#include <algorithm>
#include <cstring>

#include "text/ascii.h"
#include "text/locale.h"
#include "text/text.h"
#include "text/folded_search.h"

namespace brindlet::text {

namespace {

std::string asciiMapped(std::string_view s, char (*map)(char)) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), map);
  return out;
}

icu::StringPiece piece(std::string_view s) { return {s.data(), static_cast<int32_t>(s.size())}; }

// Runs one of ICU's UTF-8 case mappings; text it cannot map stays as it is.
template <typename Map>
std::string icuMapped(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  map(sink, status);
  if (U_FAILURE(status)) return std::string(s);
  return out;
}

// The root locale: case mapping does not depend on the person's language.
constexpr const char* kRootLocale = "";

// Turkish and Azeri pair dotted and dotless i differently from every other language.
bool personHasTurkicCasing() {
  const char* language = personLocale(LocaleCategory::characters).getLanguage();
  return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

std::string folded(std::string_view s, uint32_t options) {
  if (options == U_FOLD_CASE_DEFAULT && isAscii(s)) return asciiMapped(s, asciiLower);
  return icuMapped(s, [&](icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8Fold(options, piece(s), sink, nullptr, status);
  });
}

// Whether offset is a character boundary of s (0 and s.size() always are).
class CharacterBoundaries {
 public:
  explicit CharacterBoundaries(std::string_view s) : text_(s) {}

  bool contains(std::size_t offset) {
    if (offset == 0 || offset == text_.size()) return true;
    if (isAscii(text_)) return !(text_[offset - 1] == '\r' && text_[offset] == '\n');
    if (offsets_.empty()) {
      for (std::string_view c : characters(text_)) offsets_.push_back(static_cast<std::size_t>(c.data() - text_.data()));
    }
    return std::binary_search(offsets_.begin(), offsets_.end(), offset);
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> offsets_;
};

}  // namespace

std::string lowercased(std::string_view s) {
  if (isAscii(s)) return asciiMapped(s, asciiLower);
  return icuMapped(s, [&](icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8ToLower(kRootLocale, 0, piece(s), sink, nullptr, status);
  });
}

std::string uppercased(std::string_view s) {
  if (isAscii(s)) return asciiMapped(s, asciiUpper);
  return icuMapped(s, [&](icu::ByteSink& sink, UErrorCode& status) {
    icu::CaseMap::utf8ToUpper(kRootLocale, 0, piece(s), sink, nullptr, status);
  });
}

std::string caseFolded(std::string_view s) { return folded(s, U_FOLD_CASE_DEFAULT); }

bool caseInsensitiveEqual(std::string_view a, std::string_view b) {
  return canonicallyEqual(caseFolded(a), caseFolded(b));
}

// Both texts are case-folded the way the person's language pairs letters (only Turkic
// languages differ), brought to NFC so that canonically equivalent spellings meet, and then
// searched bytewise; a match counts only when it begins and ends on character boundaries, so
// "e" is not found inside "é" written with a combining accent. This is plain, predictable
// matching: a collator at secondary strength would also ignore case, but it skips ignorable
// characters (so "ab" would be found in "a\u00ADb") and may treat distinct letters of some
// languages as equal, which is more than "ignoring case" promises.
std::string foldedForSearch(std::string_view s) {
  const uint32_t options = personHasTurkicCasing() ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
  return nfc(folded(s, options));
}

bool foldedContains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return false;
  CharacterBoundaries boundaries(haystack);
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
    if (boundaries.contains(at) && boundaries.contains(at + needle.size())) return true;
  }
  return false;
}

bool localizedCaseInsensitiveContains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return false;
  return foldedContains(foldedForSearch(haystack), foldedForSearch(needle));
}

}  // namespace brindlet::text
