// UTF-8 decoding, encoding and repair. Invalid input is never passed on: each maximal ill-formed
// subsequence becomes one U+FFFD, the practice Unicode recommends and browsers follow.
#include <algorithm>

#include "text/scalar_decoding.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// Reads one scalar at i, which must be below s.size(), and moves i past what was read. The flag is
// needed because U+FFFD may also stand in the text itself. For E2 82 AC the lead gives 2, then 2 *
// 64 + 2 = 130, then 130 * 64 + 44 = 0x20AC.
char32_t decodeScalar(std::string_view s, std::size_t& i, bool& valid) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i++);
  valid = true;
  if (lead < 0x80) return lead;
  int trailing = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range allowed for the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    c = lead & 0x0F;
    // The narrower second-byte ranges refuse overlong forms (after E0 and F0), surrogates (after
    // ED) and values above 0x10FFFF (after F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    valid = false;
    return kReplacement;
  }
  for (int k = 0; k < trailing; ++k) {
    // The byte that doesn't fit is not consumed: E2 82 41 gives one U+FFFD, and the next call
    // reads "A".
    if (i >= s.size() || byte(i) < low || byte(i) > high) {
      valid = false;
      return kReplacement;
    }
    c = (c << 6) | (byte(i++) & 0x3F);
    // Only the second byte has a special range; later ones take any continuation byte.
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

char32_t decodeScalar(std::string_view s, std::size_t& i) {
  bool valid;
  return decodeScalar(s, i, valid);
}

std::u32string scalars(std::string_view s) {
  std::u32string out;
  // A scalar takes at least one byte, so the byte count is enough room.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(decodeScalar(s, i));
  return out;
}

void appendScalar(std::string& out, char32_t c) {
  // Surrogates and values beyond Unicode have no UTF-8 form; replacing them here keeps the output
  // valid for any input.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string fromScalars(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) appendScalar(out, c);
  return out;
}

std::optional<char32_t> firstScalar(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  return decodeScalar(s, i);
}

bool isValidUtf8(std::string_view s) {
  bool valid = true;
  for (std::size_t i = 0; i < s.size() && valid;) decodeScalar(s, i, valid);
  return valid;
}

std::string sanitizedUtf8(std::string_view s) {
  if (isValidUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) appendScalar(out, decodeScalar(s, i));
  return out;
}

// The limit counts output bytes, as a repaired byte can grow to three. The scalar that would pass
// it is taken back whole and reading stops: "aé€" with a limit of 4 gives "aé", 3 bytes.
std::string sanitizedUtf8(std::string_view s, std::size_t maxBytes) {
  std::string out;
  // Room for the worst growth, plus the one scalar of up to four bytes that may overshoot before
  // it is taken back.
  out.reserve(std::min(s.size() * 3, maxBytes) + 4);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = out.size();
    appendScalar(out, decodeScalar(s, i));
    if (out.size() > maxBytes) {
      out.resize(before);
      break;
    }
  }
  return out;
}

}  // namespace brindlet::text
