/*
 * Checks the text operations that TextChange::apply picks by name, through tables of input and
 * expected Result. The string called other is the replacement or the closing mark, depending on
 * the operation. One table covers the operations themselves, the second checks that untouched text
 * stays as written, and the last test compares the messages of calls that must fail.
 */
#include "logic/text_change.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/failure_text.h"
#include "support/locale_environment.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

using TextChange::Result;

TEST(TextChange, OffersTenChanges) {
  const auto operations = TextChange::operations();
  ASSERT_EQ(operations.size(), 10u);
  EXPECT_EQ(operations.front(), (Choice{"replace", "Replace", std::nullopt}));
  EXPECT_EQ(operations[5], (Choice{"trim", "Trim spaces and blank lines", std::nullopt}));
  EXPECT_EQ(operations.back(), (Choice{"urlEncode", "Encode for a web address", std::nullopt}));
  // Both marks are filled in because between refuses an empty one. The text has a single colon, so
  // between finds no closing mark, which is an ordinary result and not a failure.
  for (const Choice& operation : operations) {
    EXPECT_NO_THROW(TextChange::apply(operation.value, "a:b", ":", ":", false)) << operation.value;
  }
}

TEST(TextChange, ChangesText) {
  // Plain matches are taken from the left without overlap, so aa in aaaa is replaced twice and
  // gives bb. between looks for the closing mark behind the opening one: a-b with a dash for both
  // finds nothing. split cuts at white space when the mark is empty, trims the pieces and drops
  // empty ones.
  const struct {
    const char* operation;
    const char* text;
    const char* find;
    const char* other;
    bool regex;
    // Holds the text, whether the mark was found (true for operations that look for nothing), and
    // a count. The count is in characters as a reader sees them, so e with a combining accent is
    // one. For split it is the number of pieces: "a, b,,c" gives 3, though the joined text has
    // five characters. The flag tells an empty find, as with before on ":value", from a miss.
    Result result;
  } cases[] = {
      {"replace", "banana", "a", "b", false, {"bbnbnb", true, 6}},
      {"replace", "banana", "x", "b", false, {"banana", false, 6}},
      {"replace", "banana", "A", "b", false, {"banana", false, 6}},
      {"replace", "aaaa", "aa", "b", false, {"bb", true, 2}},
      {"replace", "a.b.c", ".", "", false, {"abc", true, 3}},
      {"replace", "cafe\u0301 cafe", "e", "E", false, {"cafe\u0301 cafE", true, 9}},
      {"replace", "banana", "a(n)", "[$1]", true, {"b[n][n]a", true, 8}},
      {"replace", "banana", "x+", "y", true, {"banana", false, 6}},
      {"replace", "2024-05-01", "(\\d+)-(\\d+)-(\\d+)", "$3.$2.$1", true,
       {"01.05.2024", true, 10}},
      {"before", "key:value", ":", "", false, {"key", true, 3}},
      {"after", "key:value", ":", "", false, {"value", true, 5}},
      {"before", "key:value", "=", "", false, {"", false, 0}},
      {"after", "key:value", "=", "", false, {"", false, 0}},
      {"before", ":value", ":", "", false, {"", true, 0}},
      {"after", "a::b", ":", "", false, {":b", true, 2}},
      {"between", "a[b]c[d]", "[", "]", false, {"b", true, 1}},
      {"between", "a]b[c", "[", "]", false, {"", false, 0}},
      {"between", "a[]b", "[", "]", false, {"", true, 0}},
      {"between", "<<x>>", "<<", ">>", false, {"x", true, 1}},
      {"between", "a-b", "-", "-", false, {"", false, 0}},
      {"split", "a, b,,c", ",", "", false, {"a\nb\nc", true, 3}},
      {"split", " one\t two \n\n three  ", "", "", false, {"one\ntwo\nthree", true, 3}},
      {"split", "  whole text  ", ";", "", false, {"whole text", true, 1}},
      {"split", "   ", "", "", false, {"", true, 0}},
      {"split", "", ",", "", false, {"", true, 0}},
      {"split", "a--b----c", "--", "", false, {"a\nb\nc", true, 3}},
      {"trim", "\n\n  a\n\n b \n\n", "", "", false, {"a\n\n b", true, 5}},
      {"trim", "\u00A0x\u2003", "", "", false, {"x", true, 1}},
      {"uppercase", "stra\u00DFe", "", "", false, {"STRASSE", true, 7}},
      {"lowercase", "\u00C4BC", "", "", false, {"\u00E4bc", true, 3}},
      {"titleCase", "hELLO wORLD", "", "", false, {"Hello World", true, 11}},
      {"titleCase", "one\ttwo\nthree", "", "", false, {"One\tTwo\nThree", true, 13}},
      {"urlEncode", "a b&c/\u00E9", "", "", false, {"a%20b%26c%2F\u00E9", true, 13}},
      {"urlEncode", "-._~", "", "", false, {"-._~", true, 4}},
      {"urlEncode", "\u043F\u0440\u0438\u0432\u0435\u0442 1", "", "", false,
       {"\u043F\u0440\u0438\u0432\u0435\u0442%201", true, 10}},
      {"urlEncode", "\U0001F600?=", "", "", false, {"%F0%9F%98%80%3F%3D", true, 18}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextChange::apply(c.operation, c.text, c.find, c.other, c.regex), c.result)
        << c.operation << " of " << c.text << " with " << c.find;
  }
}

// What is found is found under canonical equivalence, but what was not replaced or taken keeps
// its bytes: a decomposed accent in a file name, a Kelvin sign, a compatibility ideograph.
TEST(TextChange, KeepsTheTextAsWritten) {
  const struct {
    const char* operation;
    const char* text;
    const char* find;
    const char* other;
    Result result;
  } cases[] = {
      {"replace", "cafe\u0301.txt", "q", "y", {"cafe\u0301.txt", false, 8}},
      {"replace", "cafe\u0301.txt", ".", "_", {"cafe\u0301_txt", true, 8}},
      {"replace", "\u212A \uF900 \u2126", " ", "-", {"\u212A-\uF900-\u2126", true, 5}},
      {"replace", "a\u0301\u0323 x", "x", "y", {"a\u0301\u0323 y", true, 3}},  // marks stay in their order
      {"replace", "cafe\u0301.txt", "\u00E9", "e", {"cafe.txt", true, 8}},  // found the other way written
      {"replace", "caf\u00E9.txt", "e\u0301", "E", {"cafE.txt", true, 8}},
      {"replace", "\u212A", "K", "k", {"k", true, 1}},
      {"replace", "cafe\u0301", "e", "E", {"cafe\u0301", false, 4}},  // never half a character
      {"before", "cafe\u0301.txt", ".", "", {"cafe\u0301", true, 4}},
      {"after", "x.cafe\u0301", ".", "", {"cafe\u0301", true, 4}},
      {"after", "cafe\u0301.\u212A", "\u00E9", "", {".\u212A", true, 2}},
      {"between", "[\uF900]", "[", "]", {"\uF900", true, 1}},
      {"between", "\u00E9\u212A\u00E9", "e\u0301", "e\u0301", {"\u212A", true, 1}},
      {"split", "cafe\u0301,\uF900", ",", "", {"cafe\u0301\n\uF900", true, 2}},
      {"split", "cafe\u0301 \u212A", "", "", {"cafe\u0301\n\u212A", true, 2}},
  };
  // The same rows must hold whatever locale the process runs in.
  testing::inEveryKindOfLocale([&] {
    for (const auto& c : cases) {
      EXPECT_EQ(TextChange::apply(c.operation, c.text, c.find, c.other, false), c.result)
          << c.operation << " of " << c.text << " with " << c.find;
    }
  });
}

// Runs apply for its failure message alone and drops the result. The last two parameters serve the
// call that has to run out of time.
std::string changeFailure(const std::string& operation, const std::string& find,
                          const std::string& other, bool regex, const std::string& text = "banana",
                          MatchTimeLimit limit = {}) {
  return testing::failureOf([&] { TextChange::apply(operation, text, find, other, regex, limit); });
}

TEST(TextChange, ReportsUnusableSettings) {
  // An empty find is refused with the same sentence in both modes, although an empty regular
  // expression would be valid in itself.
  EXPECT_EQ(changeFailure("replace", "", "x", false), "Say what to replace");
  EXPECT_EQ(changeFailure("replace", "", "x", true), "Say what to replace");
  EXPECT_EQ(changeFailure("before", "", "", false), "Say what to look for");
  EXPECT_EQ(changeFailure("after", "", "", false), "Say what to look for");
  EXPECT_EQ(changeFailure("between", "[", "", false), "Say where the part starts and where it ends");
  EXPECT_EQ(changeFailure("between", "", "]", false), "Say where the part starts and where it ends");
  EXPECT_EQ(changeFailure("replace", "(", "x", true),
            "\u201C(\u201D isn't a regular expression that can be used");
  EXPECT_EQ(changeFailure("Replace", "a", "b", false), "\u201CReplace\u201D isn't one of the changes");
  EXPECT_EQ(changeFailure("", "a", "b", false), "\u201C\u201D isn't one of the changes");
  // The text has 40 letters a and no b, so the match must fail, but a backtracking matcher can
  // divide the run in 2 to the power of 39 ways before it knows. One millisecond is too short for
  // that, so the limit ends it.
  EXPECT_EQ(changeFailure("replace", "(a+)+b", "x", true, std::string(40, 'a') + "c",
                      MatchTimeLimit{1ms}),
            "The regular expression \u201C(a+)+b\u201D took too long on this text, so it was "
            "stopped");
}

}  // namespace
}  // namespace brindlet
