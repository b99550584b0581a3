/*
 * Checks that text is cut and counted by the characters a reader sees, not by bytes or code
 * points. One table of texts with their known characters drives both the splitting test and the
 * prefix test, so a new row is covered by both. Truncation builds on the same boundaries and adds
 * an ellipsis when something was left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace brindlet::text {
namespace {

// Texts whose characters (grapheme clusters) are known.
const struct {
  const char* name;
  std::string text;
  // Joined together, these must give back the text, since the prefix test builds its expected
  // values from them. Five flag letters pair up from the left and leave the last alone, and each
  // invalid byte counts as a character of its own.
  std::vector<std::string> characters;
} kCases[] = {
    {"empty", "", {}},
    {"ascii", "abc", {"a", "b", "c"}},
    {"CR LF is one character", "a\r\nb\n\rc", {"a", "\r\n", "b", "\n", "\r", "c"}},
    {"combining marks", "e\u0301\u0323x", {"e\u0301\u0323", "x"}},
    {"precomposed", "caf\u00E9", {"c", "a", "f", "\u00E9"}},
    {"flags pair up", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EC", {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7", "\U0001F1EC"}},
    {"emoji ZWJ sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467!", {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "!"}},
    {"skin tone modifier", "\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}},
    {"Hangul jamo", "\u1100\u1161\u11A8", {"\u1100\u1161\u11A8"}},
    {"invalid bytes", "a\xFF\xFE" "b", {"a", "\xFF", "\xFE", "b"}},
};

TEST(Characters, SplitsIntoUserPerceivedCharacters) {
  for (const auto& c : kCases) {
    const auto found = characters(c.text);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.characters) << c.name;
    EXPECT_EQ(characterCount(c.text), c.characters.size()) << c.name;
  }
}

TEST(Characters, PrefixNeverSplitsACharacter) {
  for (const auto& c : kCases) {
    std::string expected;
    // The loop runs one past the number of characters, where a prefix longer than the text must
    // give the whole text.
    for (std::size_t n = 0; n <= c.characters.size() + 1; ++n) {
      EXPECT_EQ(prefix(c.text, n), expected) << c.name << " " << n;
      // The next character is added after the check, so at each n the expected text holds exactly
      // the first n characters.
      if (n < c.characters.size()) expected += c.characters[n];
    }
  }
}

TEST(Characters, TruncatedAddsAnEllipsisOnlyWhenCharactersWereDropped) {
  EXPECT_EQ(truncated("abcdef", 3), "abc\u2026");
  EXPECT_EQ(truncated("abc", 3), "abc");
  // With a limit of 0 the dropped characters still leave their mark, while an empty text has
  // nothing to drop and stays empty.
  EXPECT_EQ(truncated("abc", 0), "\u2026");
  EXPECT_EQ(truncated("", 0), "");
  EXPECT_EQ(truncated("e\u0301e\u0301", 1), "e\u0301\u2026");
  // CR LF counts as one, so the limit of 2 keeps three bytes and drops only the b.
  EXPECT_EQ(truncated("a\r\nb", 2), "a\r\n\u2026");
}

}  // namespace
}  // namespace brindlet::text
