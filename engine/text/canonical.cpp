// Canonical equivalence: texts are equal when their NFC forms are equal. ASCII text and text
// already in NFC (nearly all text) is compared and hashed as it stands, without normalising.
#include <unicode/bytestream.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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

namespace detail {

bool normalizedEqual(std::string_view a, std::string_view b) {
  if (isNfc(a) && isNfc(b)) return false;  // they differ, and both are their own NFC forms
  return nfc(a) == nfc(b);
}

int normalizedCompare(std::string_view a, std::string_view b) {
  const auto order = [](std::string_view x, std::string_view y) {
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  if (isNfc(a) && isNfc(b)) return order(a, b);
  return order(nfc(a), nfc(b));
}

}  // namespace detail

std::size_t canonicalHash(std::string_view s) {
  if (isNfc(s)) return std::hash<std::string_view>{}(s);
  return std::hash<std::string>{}(nfc(s));
}

}  // namespace brindlet::text
