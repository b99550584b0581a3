/*
 * Tests the Regex wrapper: compiling with options, searching, listing matches with their groups,
 * replacing from a template and escaping literal text. Compiling a bad expression gives an empty
 * result, whereas a search that exceeds its time limit throws a BrindletError, so callers face two
 * kinds of failure. The last two tests use expressions that backtrack heavily to check that limit.
 */
#include "logic/regex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "base/brindlet_error.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

TEST(Regex, ExpandsReplacementTemplates) {
  // In a template, "$" with digits inserts a group, $0 being the whole match, and a backslash
  // makes the next character literal; a "$" without digits stands for itself. The pattern "x*"
  // matches the empty text at positions 0, 1 and 2 of "ab", which gives "-a-b-".
  const struct {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"a(n)", "banana", "[$1]", "b[n][n]a"},
      {"a(n)", "banana", "<$0>", "b<an><an>a"},
      {"(a)(n)", "banana", "$2$1", "bnanaa"},
      {"(a)", "ab", "$12", "a2b"},            // as many digits as still name a group
      {"(a)", "ab", "$5", "b"},               // a group the expression lacks gives nothing
      {"(a)|(x)", "ab", "[$2]", "[]b"},        // a group that took no part gives nothing
      {"a", "ab", "\\$1 costs $", "$1 costs $b"},
      {"a", "ab", "\\\\", "\\b"},
      {"x*", "ab", "-", "-a-b-"},
      {"\u00E9", "caf\u00E9!", "e", "cafe!"},
      {"b", "abc", "\U0001F600", "a\U0001F600c"},
  };
  for (const auto& c : cases) {
    const auto regex = Regex::compile(c.pattern);
    ASSERT_TRUE(regex) << c.pattern;
    EXPECT_EQ(regex->replacingMatches(c.text, c.replacement), c.result) << c.pattern;
  }
}

TEST(Regex, CompilesWithOptions) {
  EXPECT_FALSE(Regex::compile("("));
  // By default letter case matters and a dot does not match a line break; each option lifts one of
  // these limits.
  EXPECT_FALSE(Regex::compile("ABC")->findsMatch("abc"));
  EXPECT_TRUE(Regex::compile("ABC", {.caseInsensitive = true})->findsMatch("xabcx"));
  EXPECT_FALSE(Regex::compile("^a.b$")->findsMatch("a\nb"));
  EXPECT_TRUE(Regex::compile("^a.b$", {.dotMatchesLineBreaks = true})->findsMatch("a\nb"));
}

TEST(Regex, GivesEveryMatchWithItsGroups) {
  const auto regex = Regex::compile("(\\w)=(\\d)?", {.caseInsensitive = true});
  ASSERT_TRUE(regex);
  // Each row holds the whole match followed by its groups. An optional group that took no part
  // still fills its place with empty text, so the columns stay aligned. The final "=" has no word
  // character before it and gives no row.
  const std::vector<std::vector<std::string>> expected{{"a=1", "a", "1"}, {"\u00E9=", "\u00E9", ""}};
  EXPECT_EQ(regex->allMatches("a=1, \u00E9=, ="), expected);
  EXPECT_TRUE(regex->allMatches("none").empty());
}

TEST(Regex, EscapesLiteralText) {
  const std::string literal = "a.b*c+(d)[e]{f}^$|?\\/ g\u00E9\n#";
  const auto regex = Regex::compile("^" + Regex::escaped(literal) + "$");
  ASSERT_TRUE(regex);
  EXPECT_TRUE(regex->findsMatch(literal));
  // Only the first dot is changed to "-". An unescaped dot would still match there, so this proves
  // that it was taken literally.
  EXPECT_FALSE(regex->findsMatch("a-b*c+(d)[e]{f}^$|?\\/ g\u00E9\n#"));
}

TEST(Regex, StopsASearchThatRunsTooLong) {
  // The nested repetition can split 40 letters into runs in 2^39 ways, and all of them fail
  // because no "b" follows.
  const auto regex = Regex::compile("(a+)+b");
  ASSERT_TRUE(regex);
  const std::string text = std::string(40, 'a') + "c";
  const std::string message =
      "The regular expression \u201C(a+)+b\u201D took too long on this text, so it was stopped";
  try {
    regex->findsMatch(text, MatchTimeLimit{1ms});
    // FAIL leaves the test at once, so the checks below run only if the first search threw.
    FAIL() << "no time-out";
  } catch (const BrindletError& e) {
    EXPECT_EQ(e.description(), message);
  }
  EXPECT_THROW(regex->replacingMatches(text, "x", MatchTimeLimit{1ms}), BrindletError);
  EXPECT_THROW(regex->allMatches(text, MatchTimeLimit{1ms}), BrindletError);
  // The same object still works after its time-outs, and a short text finishes within the default
  // limit.
  EXPECT_TRUE(regex->findsMatch("aaab"));
}

// Patterns whose single steps read far (backreferences, nested repetitions) on long texts: each
// search ends with the time-out sentence soon after the limit, never minutes later.
TEST(Regex, EveryHostileSearchEndsSoonAfterTheLimit) {
  // On this text, the backreference in "(a*)\\1b" may compare up to 50,000 letters in one step, so
  // a limit that is checked only between steps could be overrun by far.
  const std::string as(100000, 'a');
  std::string stars;
  for (int i = 0; i < 51; ++i) stars += ".*";
  const struct {
    std::string pattern;
    std::string text;
    Regex::Options options;
  } cases[] = {
      {"(a*)\\1b", as, {}},
      {"(a*)\\1b", as, {.caseInsensitive = true}},
      {"(.+)\\1+x", "b" + as, {}},
      {"(.*)(.*)(.*)\\3\\2\\1x", as.substr(0, 3000), {}},
      {"(?:(?=(a*)\\1)){1000}", as, {}},
      {"(a+)+b", as.substr(0, 40), {}},
      {"(?:a{0,100000}){100000}x", as, {}},
      {"^(?:" + stars + "0)$", "ab", {.caseInsensitive = true, .dotMatchesLineBreaks = true}},
  };
  constexpr auto limit = 100ms;
  // The margin allows for slow machines: a search passes if it ends within 2.1 seconds, although
  // the limit is 100 milliseconds.
  constexpr auto margin = 2s;
  for (const auto& c : cases) {
    const auto regex = Regex::compile(c.pattern, c.options);
    ASSERT_TRUE(regex) << c.pattern;
    // Searching and replacing are timed separately, so that both are shown to respect the limit.
    for (const bool replacing : {false, true}) {
      const auto start = std::chrono::steady_clock::now();
      try {
        if (replacing) {
          regex->replacingMatches(c.text, "x", MatchTimeLimit{limit});
        } else {
          regex->findsMatch(c.text, MatchTimeLimit{limit});
        }
        // Unlike FAIL, this records the failure and carries on, so one bad pattern does not hide
        // the results of the others.
        ADD_FAILURE() << c.pattern << " ended without a time-out";
      } catch (const BrindletError& e) {
        EXPECT_THAT(e.description(), ::testing::EndsWith("took too long on this text, so it was stopped"))
            << c.pattern;
      }
      EXPECT_LT(std::chrono::steady_clock::now() - start, limit + margin) << c.pattern;
    }
  }
}

}  // namespace
}  // namespace brindlet
