/*
 * Checks UTF-8 repair, validation and conversion to and from scalars against one another. The same
 * malformed inputs go through sanitizing and through decoding and re-encoding, which must give
 * identical text.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/text.h"

namespace brindlet::text {
namespace {

const std::string kFFFD = "\uFFFD";

// A truncated but so far valid prefix is replaced once: E2 82 before "x" gives one U+FFFD. In E0
// 80 80 the second byte can't follow E0, so each of the three bytes is replaced separately.
TEST(Utf8, SanitizingReplacesEachIllFormedSubsequenceWithOneReplacementCharacter) {
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"valid text is unchanged", "a\u00E9\u20AC\U0001F600", "a\u00E9\u20AC\U0001F600"},
      {"lone continuation bytes", "a\x80\xBF" "b", "a" + kFFFD + kFFFD + "b"},
      {"overlong slash", "\xC0\xAF", kFFFD + kFFFD},
      {"overlong three-byte NUL", "\xE0\x80\x80", kFFFD + kFFFD + kFFFD},
      {"overlong four-byte", "\xF0\x80\x80\xAF", kFFFD + kFFFD + kFFFD + kFFFD},
      {"encoded high surrogate", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
      {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", std::string() + kFFFD + kFFFD + kFFFD + kFFFD + kFFFD + kFFFD},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
      {"bytes never used", "\xF5\xFE\xFF", kFFFD + kFFFD + kFFFD},
      {"truncated three-byte sequence", "\xE2\x82" "x", kFFFD + "x"},
      {"truncated at the end", "ok\xF0\x9F\x98", "ok" + kFFFD},
      {"lead byte followed by a lead byte", "\xC3\xC3\xA9", kFFFD + "\u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitizedUtf8(c.input), c.expected) << c.name;
    // Input is valid exactly when sanitizing leaves it unchanged, so no separate column is needed.
    EXPECT_EQ(isValidUtf8(c.input), c.input == c.expected) << c.name;
    EXPECT_EQ(fromScalars(scalars(c.input)), c.expected) << c.name;
  }
}

TEST(Utf8, ScalarsRoundTrip) {
  const std::string text = "A\u00E9\u20AC\U0001F600";
  EXPECT_EQ(scalars(text), (std::u32string{U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}));
  EXPECT_EQ(fromScalars(scalars(text)), text);
  EXPECT_EQ(firstScalar("\u00E9t\u00E9"), U'\u00E9');
  EXPECT_EQ(firstScalar(""), std::nullopt);
  std::string out;
  // Surrogates and values above U+10FFFF have no UTF-8 form, so each appends a replacement
  // character instead.
  appendScalar(out, 0xD800);  // a surrogate is no scalar
  appendScalar(out, 0x110000);
  EXPECT_EQ(out, kFFFD + kFFFD);
}

}  // namespace
}  // namespace brindlet::text
