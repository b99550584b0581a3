/*
 * Checks a buffer that keeps the last 48 typed characters and looks for a listed code at their
 * end. type adds text and drops the oldest characters, backspace takes one off, and match compares
 * the end with the candidates. A successful match empties the buffer, so calls made after it start
 * afresh.
 */
#include "builtins/helpers/typed_text_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text.h"

namespace brindlet {
namespace {

// The alphabet repeats every 26 letters, so a window that is off by a few characters gives
// different text.
std::string letters(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(TypedBuffer, KeepsTheLast48CharactersWhetherTypedOneByOneOrAtOnce) {
  const std::string sixty = letters(60);
  TypedBuffer oneByOne;
  for (char c : sixty) oneByOne.type(std::string(1, c));
  // Of 60 characters the first 12 go, and of the 100 below the first 52, which leaves 48 each
  // time.
  EXPECT_EQ(oneByOne.text(), sixty.substr(12));

  const std::string hundred = letters(100);
  TypedBuffer atOnce;
  atOnce.type(hundred);
  EXPECT_EQ(atOnce.text(), hundred.substr(52));
}

TEST(TypedBuffer, CountsCharactersAsPeopleSeeThem) {
  TypedBuffer buffer;
  for (int i = 0; i < 50; ++i) buffer.type("e\u0301");  // e + combining acute: one character
  EXPECT_EQ(text::characterCount(buffer.text()), 48u);
  // The letter takes one byte and the combining accent two, so 48 characters are 144 bytes. A
  // limit counted in bytes or code points would fail here.
  EXPECT_EQ(buffer.text().size(), 48u * 3);

  buffer.reset();
  buffer.type("a\U0001F1E9\U0001F1EA");  // a, then one flag
  // The flag is two code points, and removing just one would leave half a flag behind.
  buffer.backspace();
  EXPECT_EQ(buffer.text(), "a");
}

TEST(TypedBuffer, BackspaceRemovesOneCharacterAndNothingWhenEmpty) {
  TypedBuffer buffer;
  buffer.backspace();
  EXPECT_EQ(buffer, TypedBuffer());
  buffer.type("ab");
  buffer.backspace();
  EXPECT_EQ(buffer.text(), "a");
}

TEST(TypedBuffer, MatchPicksTheLongestEndingThenTheEarliest) {
  struct Case {
    const char* typed;
    std::vector<std::string> candidates;
    std::optional<std::string> expected;
  };
  // The longest candidate wins wherever it stands in the list. An empty candidate would fit the
  // end of any text, so it is never a match.
  const Case cases[] = {
      {"hello ;sig", {"sig", ";sig"}, ";sig"},
      {"hello ;sig", {";sig", "sig"}, ";sig"},
      {"my addr", {"addr", "ddr"}, "addr"},
      {"Addr", {"addr"}, std::nullopt},  // letter case counts
      {"anything", {""}, std::nullopt},
      {"", {"a"}, std::nullopt},
  };
  for (const Case& c : cases) {
    TypedBuffer buffer;
    buffer.type(c.typed);
    EXPECT_EQ(buffer.match(c.candidates), c.expected) << c.typed;
  }
}

TEST(TypedBuffer, EqualLengthCandidatesTheFirstListedWins) {
  // Two spellings of the same character both end the text and are equally long.
  TypedBuffer buffer;
  buffer.type("caf\u00E9");
  // The result is the candidate as listed, not as typed, so the caller can look it up. The text is
  // typed again below because this match emptied the buffer.
  EXPECT_EQ(buffer.match({"e\u0301", "\u00E9"}), "e\u0301");
  buffer.type("caf\u00E9");
  EXPECT_EQ(buffer.match({"\u00E9", "e\u0301"}), "\u00E9");
}

TEST(TypedBuffer, AMatchEmptiesTheBufferAndAMissLeavesIt) {
  TypedBuffer buffer;
  buffer.type("x;addr");
  EXPECT_EQ(buffer.match({"nope"}), std::nullopt);
  EXPECT_EQ(buffer.text(), "x;addr");
  EXPECT_EQ(buffer.match({";addr"}), ";addr");
  EXPECT_EQ(buffer.text(), "");
  // Typing on never fires the same code again, nor a shorter code it ended with.
  buffer.type("x");
  // If the matched text had stayed, the buffer would hold "x;addrx"; now it holds just "x".
  EXPECT_EQ(buffer.match({";addr", "addr"}), std::nullopt);
}

TEST(TypedBuffer, ACandidateLongerThanTheBufferCanNeverMatch) {
  const std::string long49 = letters(49);
  TypedBuffer buffer;
  buffer.type(long49);
  EXPECT_EQ(buffer.match({long49}), std::nullopt);
  // The buffer has dropped the first of the 49 letters, so the other 48 fill it exactly and still
  // match. The miss above left them in place.
  EXPECT_EQ(buffer.match({long49.substr(1)}), long49.substr(1));
}

}  // namespace
}  // namespace brindlet
