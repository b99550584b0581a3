/*
 * Percent-encodes text in two ways that share one byte writer and one test for kept characters.
 * One walks the bytes and knows only ASCII letters and digits; the other walks whole characters
 * and asks ICU for their category. With nothing extra kept, "é" becomes "%C3%A9" in the first and
 * stays "é" in the second.
 */
#include "builtins/helpers/percent_encoding.h"

#include <unicode/uchar.h>

#include "text/text.h"

namespace brindlet {

namespace {

void appendEncoded(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    // char may be signed, so without this cast a byte such as 0xC3 would give a negative index.
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
  }
}

bool isKept(char c, std::string_view kept) {
  return c != '\0' && kept.find(c) != std::string_view::npos;
}

}  // namespace

std::string percentEncoded(std::string_view text, std::string_view kept) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || isKept(c, kept)) {
      out += c;
    } else {
      appendEncoded(out, std::string_view(&c, 1));
    }
  }
  return out;
}

std::string percentEncodedOutsideAlphanumerics(std::string_view text, std::string_view kept) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t scalar : text::scalars(text)) {
    std::string bytes;
    text::appendScalar(bytes, scalar);
    const bool alphanumeric =
        (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
    // Only a one-byte character is looked up in kept; a longer one is kept or encoded as a whole.
    if (alphanumeric || (bytes.size() == 1 && isKept(bytes.front(), kept))) {
      out += bytes;
    } else {
      appendEncoded(out, bytes);
    }
  }
  return out;
}

}  // namespace brindlet
