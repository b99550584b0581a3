#pragma once
// The text toolkit: every rule about characters, equality, trimming, case and numbers as text
// lives here, so all modules agree. Texts are UTF-8; a "character" is a user-perceived
// character (an extended grapheme cluster: "e" + combining accent, CR LF, a flag, are one).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::text {

// ---- Characters (grapheme clusters) ----
std::size_t characterCount(std::string_view s);
// The characters of s in order, each as a view into s.
std::vector<std::string_view> characters(std::string_view s);
// The first n characters (all of s when it has fewer).
std::string_view prefix(std::string_view s, std::size_t n);
// The first n characters followed by "…" when s has more than n characters, else s.
std::string truncated(std::string_view s, std::size_t n);

// ---- Unicode scalars ----
// Decodes UTF-8 (invalid sequences give U+FFFD).
std::u32string scalars(std::string_view s);
std::string fromScalars(std::u32string_view s);
void appendScalar(std::string& out, char32_t c);
// The first scalar of s, or nothing for empty text.
std::optional<char32_t> firstScalar(std::string_view s);

// ---- Valid UTF-8 ----
bool isValidUtf8(std::string_view s);
// Text read from outside: every invalid sequence becomes U+FFFD.
std::string sanitizedUtf8(std::string_view s);
// The same, cut after the last whole character that fits in maxBytes.
std::string sanitizedUtf8(std::string_view s, std::size_t maxBytes);

// ---- Canonical equivalence ----
bool isAscii(std::string_view s);
std::string nfc(std::string_view s);
namespace detail {
// What quickOrder gives when only normalising can tell.
inline constexpr int undecidedOrder = 2;

// An ASCII character, or the end of the text, at i: nothing before i composes or reorders with
// anything from i on, so the NFC form of the text is the NFC forms of the two parts joined.
inline bool isNfcBoundary(std::string_view s, std::size_t i) {
  return i == s.size() || static_cast<unsigned char>(s[i]) < 0x80;
}

// The order of the NFC forms (-1, 0, 1) when the first byte where a and b differ settles it
// without normalising: a and b share everything before it, there each holds an ASCII character
// or has ended, and an ASCII character there is followed by another boundary. Dictionary keys
// and names are nearly always decided here, so it is inline; undecidedOrder otherwise.
inline int quickOrder(std::string_view a, std::string_view b) {
  const std::size_t shorter = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  while (i < shorter && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return 0;
  if (!isNfcBoundary(a, i) || !isNfcBoundary(b, i)) return undecidedOrder;
  if (i == a.size()) return -1;  // what b goes on with does not join a's last character
  if (i == b.size()) return 1;
  if (!isNfcBoundary(a, i + 1) || !isNfcBoundary(b, i + 1)) return undecidedOrder;
  return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

// The slow paths, for texts quickOrder leaves undecided.
bool normalizedEqual(std::string_view a, std::string_view b);
int normalizedCompare(std::string_view a, std::string_view b);
}  // namespace detail

inline bool canonicallyEqual(std::string_view a, std::string_view b) {
  const int order = detail::quickOrder(a, b);
  return order == detail::undecidedOrder ? detail::normalizedEqual(a, b) : order == 0;
}
// Orders texts by their NFC forms (bytewise), consistent with canonicallyEqual.
inline int canonicalCompare(std::string_view a, std::string_view b) {
  const int order = detail::quickOrder(a, b);
  return order == detail::undecidedOrder ? detail::normalizedCompare(a, b) : order;
}
std::size_t canonicalHash(std::string_view s);
struct CanonicalLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return canonicalCompare(a, b) < 0; }
};

// ---- Classes of scalars ----
// "White space and line breaks": general categories Z* plus U+0009..U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);
// "Spaces and tabs": general category Zs plus TAB.
bool isSpaceOrTab(char32_t c);
// The Unicode White_Space property.
bool isWhiteSpaceProperty(char32_t c);
// A line break as lists read text: LF, CR, VT, FF, U+0085, U+2028, U+2029.
bool isLineBreak(char32_t c);
// Unicode letters (L*) and numbers (N*).
bool isLetter(char32_t c);
bool isNumber(char32_t c);
// Judged on the first scalar of a character.
bool startsWithLetter(std::string_view character);
bool startsWithNumber(std::string_view character);

// ---- Trimming ----
std::string_view trimmedWhitespaceAndNewlines(std::string_view s);
std::string_view trimmedSpacesAndTabs(std::string_view s);
std::string_view trimmedWhiteSpaceProperty(std::string_view s);

// ---- Lines ----
// Splits at every line break (a CR LF pair is one break); empty pieces are kept.
std::vector<std::string_view> splitLines(std::string_view s);
// The parts with the separator between each two.
std::string joined(std::span<const std::string> parts, std::string_view separator);

// ---- Sentences ----
// The text as a finished sentence: unchanged when it already ends one (".", "!", "?" or "…",
// perhaps inside closing quotes or a bracket, as in ".”"), else with a full stop added. For
// joining a sentence from elsewhere (an error's) onto one of ours without doubling the stop.
std::string withFullStop(std::string_view sentence);

// ---- Case ----
// Locale-independent full case mapping ("ß" upper-cases to "SS").
std::string lowercased(std::string_view s);
std::string uppercased(std::string_view s);
// Full case folding, for case-insensitive equality.
std::string caseFolded(std::string_view s);
bool caseInsensitiveEqual(std::string_view a, std::string_view b);
// Whether haystack contains needle, ignoring case, in the person's locale (an empty needle is
// never contained).
bool localizedCaseInsensitiveContains(std::string_view haystack, std::string_view needle);
// Collation in the person's locale: negative, zero or positive.
int localizedCompare(std::string_view a, std::string_view b);
// The same ignoring case (and width), for sorting names as a person expects.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
// A key for the text whose order (as std::string compares, byte by byte) is that of
// localizedCaseInsensitiveCompare: sorting many texts makes each key once.
std::string localizedCaseInsensitiveSortKey(std::string_view text);
// The order a file browser lists names in: ignoring case, with runs of digits compared by their
// value ("File 2" before "file 10").
int localizedStandardCompare(std::string_view a, std::string_view b);

// ---- Numbers as text (never the person's locale) ----
// A whole number below 1e15 in magnitude as plain digits; any other number as the shortest
// text that reads back as the same double ("2.5", "1e+15", "inf", "-inf", "nan").
std::string formatNumber(double x);
// The shortest round-trip text of a double, as JSON floating-point numbers use.
std::string shortestDouble(double x);
// A strict parse of the whole text: optional sign ("+" too), digits with an optional point,
// an optional exponent, the words "inf"/"infinity"/"nan" and hexadecimal floats; no spaces.
std::optional<double> parseNumber(std::string_view s);
// An optional sign and decimal digits only, in the range of a 64-bit integer.
std::optional<long long> parseInteger(std::string_view s);

}  // namespace brindlet::text
