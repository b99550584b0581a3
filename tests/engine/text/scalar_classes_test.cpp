/*
 * Pins down how single Unicode scalars are classed and how trimming and line splitting treat them.
 * The class tests ask the predicates about one scalar at a time; the trimming and line tests then
 * run whole UTF-8 strings through functions with matching boundaries. Many cases are neighbours
 * that look alike but fall on different sides, such as a no-break space and a zero width space.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace brindlet::text {
namespace {

// In these rows isSpaceOrTab parts from the other two at the line-breaking scalars, which it
// rejects; it still accepts wide and no-break spaces.
TEST(ScalarClasses, TheThreeWhiteSpaceSetsDifferOnTheirBoundaries) {
  const struct {
    char32_t c;
    bool whitespaceOrNewline, spaceOrTab, whiteSpaceProperty;
  } cases[] = {
      {U' ', true, true, true},
      {U'\t', true, true, true},
      {U'\n', true, false, true},
      {U'\r', true, false, true},
      {0x0B, true, false, true},     // vertical tab
      {0x0C, true, false, true},     // form feed
      {0x85, true, false, true},     // next line
      {0xA0, true, true, true},      // no-break space
      {0x1680, true, true, true},    // ogham space mark
      {0x2007, true, true, true},    // figure space
      {0x202F, true, true, true},    // narrow no-break space
      {0x3000, true, true, true},    // ideographic space
      {0x2028, true, false, true},   // line separator
      {0x2029, true, false, true},   // paragraph separator
      {0x200B, false, false, false}, // zero width space is a format character
      {0xFEFF, false, false, false}, // byte order mark
      {0x180E, false, false, false}, // Mongolian vowel separator
      {0x1C, false, false, false},   // file separator: White_Space is false for it too
      {U'a', false, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes a failure print the code point in hexadecimal; C++20 deletes the stream
    // operator for char32_t itself.
    EXPECT_EQ(isWhitespaceOrNewline(c.c), c.whitespaceOrNewline) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(isSpaceOrTab(c.c), c.spaceOrTab) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(isWhiteSpaceProperty(c.c), c.whiteSpaceProperty) << std::hex << static_cast<uint32_t>(c.c);
  }
}

TEST(ScalarClasses, LettersAndNumbersFollowGeneralCategories) {
  for (char32_t c : {U'a', U'Z', U'\u00E9', U'\u03A9', U'\u05D0', U'\u4E2D', U'\u02B0'}) EXPECT_TRUE(isLetter(c)) << std::hex << static_cast<uint32_t>(c);
  // A combining accent is a mark and superscript two is a number, so neither counts as a letter.
  for (char32_t c : {U'1', U'_', U' ', U'\u0301', U'\U0001F600', U'\u00B2'}) EXPECT_FALSE(isLetter(c)) << std::hex << static_cast<uint32_t>(c);
  // Numbers go beyond decimal digits: the Roman numeral U+2167 and the fraction U+00BD count too.
  for (char32_t c : {U'0', U'\u0663', U'\u00B2', U'\u2167', U'\u00BD'}) EXPECT_TRUE(isNumber(c)) << std::hex << static_cast<uint32_t>(c);
  for (char32_t c : {U'a', U'.', U'-'}) EXPECT_FALSE(isNumber(c)) << std::hex << static_cast<uint32_t>(c);
  // The first scalar decides, so a combining mark after it changes nothing; empty text starts with
  // neither.
  EXPECT_TRUE(startsWithLetter("e\u0301"));
  EXPECT_TRUE(startsWithNumber("1\u20E3"));  // keycap one
  EXPECT_FALSE(startsWithLetter(""));
  EXPECT_FALSE(startsWithNumber(""));
}

// A trim stops at the first scalar outside its set, from each end. For " \t\n " the
// spaces-and-tabs trim removes the blanks on both sides and leaves "\n", while the other two leave
// nothing.
TEST(Trimming, EachTrimRemovesOnlyItsOwnSet) {
  const struct {
    std::string text;
    std::string whitespaceAndNewlines, spacesAndTabs, whiteSpaceProperty;
  } cases[] = {
      {"", "", "", ""},
      {" \t\n ", "", "\n", ""},
      {"  a b  ", "a b", "a b", "a b"},
      {"\u00A0x\u00A0", "x", "x", "x"},
      {"\u2028x\u0085", "x", "\u2028x\u0085", "x"},
      {"\r\nx\t", "x", "\r\nx", "x"},
      {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},
      {"\uFEFFx ", "\uFEFFx", "\uFEFFx", "\uFEFFx"},
      {" \u0301x ", "\u0301x", "\u0301x", "\u0301x"},  // trimming works on scalars
      {" \xFF ", "\xFF", "\xFF", "\xFF"},                // invalid bytes are kept, never trimmed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmedWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
    EXPECT_EQ(trimmedSpacesAndTabs(c.text), c.spacesAndTabs) << c.text;
    EXPECT_EQ(trimmedWhiteSpaceProperty(c.text), c.whiteSpaceProperty) << c.text;
  }
}

// A break always separates two lines, so "a\n" gives "a" and an empty line, and empty text gives
// one empty line. Only CR followed by LF is joined: "\n\r" counts as two breaks and leaves an
// empty line between them.
TEST(Lines, SplitAtEveryLineBreakWithCrLfAsOne) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\n\nb\r\nc", {"a", "", "b", "c"}},
      {"a\n", {"a", ""}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"1\u000B2\u000C3\u00854\u20285\u20296", {"1", "2", "3", "4", "5", "6"}},
      {"a\u2027b\u00A0c", {"a\u2027b\u00A0c"}},
  };
  for (const auto& c : cases) {
    const auto lines = splitLines(c.text);
    // Copied into strings so that the result compares directly with the expected vector.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace brindlet::text
