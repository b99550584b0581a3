// Classes of Unicode scalars by general category and property, as the trim sets and the
// letter and number tests use them.
#include <unicode/uchar.h>

#include "text/text.h"

namespace brindlet::text {

namespace {

bool inCategories(char32_t c, uint32_t mask) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0; }

}  // namespace

bool isWhitespaceOrNewline(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 || inCategories(c, U_GC_Z_MASK);
}

bool isSpaceOrTab(char32_t c) { return c == 0x09 || inCategories(c, U_GC_ZS_MASK); }

bool isWhiteSpaceProperty(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool isLineBreak(char32_t c) {
  switch (c) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

bool isLetter(char32_t c) { return inCategories(c, U_GC_L_MASK); }

bool isNumber(char32_t c) { return inCategories(c, U_GC_N_MASK); }

bool startsWithLetter(std::string_view character) {
  const auto c = firstScalar(character);
  return c && isLetter(*c);
}

bool startsWithNumber(std::string_view character) {
  const auto c = firstScalar(character);
  return c && isNumber(*c);
}

}  // namespace brindlet::text
