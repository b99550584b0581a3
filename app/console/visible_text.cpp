/*
 * Makes text printable by repairing its UTF-8 first, then walking it one scalar at a time and
 * copying or escaping each. The two public functions differ only in whether line breaks and tabs
 * are kept.
 */
#include "console/visible_text.h"

#include "text/text.h"

namespace brindlet::console {

namespace {

bool reordersText(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool mustEscape(char32_t c, bool keepLines) {
  if (c == U'\n' || c == U'\t') return !keepLines;
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || reordersText(c);
}

// Four digits are enough because every scalar that mustEscape picks lies below U+10000: for U+202E
// the shifts 12, 8, 4 and 0 give 2, 0, 2 and E.
void appendEscape(std::string& out, char32_t c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
}

std::string escaped(std::string_view text, bool keepLines) {
  const std::string valid = text::sanitizedUtf8(text);
  std::string out;
  out.reserve(valid.size());
  std::size_t i = 0;
  while (i < valid.size()) {
    const auto lead = static_cast<unsigned char>(valid[i]);
    // The lead byte alone gives the length, which relies on the repair above: 0xE2 means three
    // bytes.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view scalar(valid.data() + i, length);
    const char32_t c = text::firstScalar(scalar).value_or(0);
    if (mustEscape(c, keepLines)) {
      appendEscape(out, c);
    } else {
      out += scalar;
    }
    i += length;
  }
  return out;
}

}  // namespace

std::string visible(std::string_view text) { return escaped(text, true); }

std::string oneLine(std::string_view text) { return escaped(text, false); }

}  // namespace brindlet::console
