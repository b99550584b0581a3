// Canonical equivalence: texts are equal when their NFC forms are equal. ASCII text and text
// already in NFC (nearly all text) is compared and hashed as it stands, without normalising.
#include <unicode/bytestream.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "text/nfc_normalizer.h"
#include "text/text.h"

namespace brindlet::text {

const icu::Normalizer2& nfcNormalizer() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || normalizer == nullptr) std::abort();  // ICU's data is missing
  return *normalizer;
}

namespace {

bool isNfc(std::string_view s) {
  if (isAscii(s)) return true;
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized =
      nfcNormalizer().isNormalizedUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), status);
  return U_SUCCESS(status) && normalized;
}

bool isAsciiByte(std::size_t i, std::string_view s) { return static_cast<unsigned char>(s[i]) < 0x80; }

// An ASCII character, or the end of the text, at i: nothing before i composes or reorders with
// anything from i on, so the NFC form of the text is the NFC forms of the two parts joined.
bool isBoundary(std::size_t i, std::string_view s) { return i == s.size() || isAsciiByte(i, s); }

// The order of the NFC forms when the first byte where a and b differ settles it without
// normalising: a and b share everything before it, there each holds an ASCII character or has
// ended, and an ASCII character there is followed by another boundary. Nothing when
// normalising could change the order.
std::optional<int> quickOrder(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  const auto differs = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter), b.begin());
  const auto i = static_cast<std::size_t>(differs.first - a.begin());
  if (i == a.size() && i == b.size()) return 0;
  if (!isBoundary(i, a) || !isBoundary(i, b)) return std::nullopt;
  if (i == a.size()) return -1;  // what b goes on with does not join a's last character
  if (i == b.size()) return 1;
  if (!isBoundary(i + 1, a) || !isBoundary(i + 1, b)) return std::nullopt;
  return a[i] < b[i] ? -1 : 1;
}

}  // namespace

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string nfc(std::string_view s) {
  if (isNfc(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  nfcNormalizer().normalizeUTF8(0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink,
                                nullptr, status);
  if (U_FAILURE(status)) return std::string(s);
  return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (std::optional<int> order = quickOrder(a, b)) return *order == 0;
  if (isNfc(a) && isNfc(b)) return false;
  return nfc(a) == nfc(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
  const auto order = [](std::string_view x, std::string_view y) {
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  if (std::optional<int> quick = quickOrder(a, b)) return *quick;
  if (isNfc(a) && isNfc(b)) return order(a, b);
  return order(nfc(a), nfc(b));
}

std::size_t canonicalHash(std::string_view s) {
  if (isNfc(s)) return std::hash<std::string_view>{}(s);
  return std::hash<std::string>{}(nfc(s));
}

}  // namespace brindlet::text
