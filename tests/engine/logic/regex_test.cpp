#include "logic/regex.h"

#include <gtest/gtest.h>

#include "base/brindlet_error.h"

namespace brindlet {
namespace {

TEST(Regex, ExpandsReplacementTemplates) {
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
  EXPECT_FALSE(Regex::compile("ABC")->findsMatch("abc"));
  EXPECT_TRUE(Regex::compile("ABC", {.caseInsensitive = true})->findsMatch("xabcx"));
  EXPECT_FALSE(Regex::compile("^a.b$")->findsMatch("a\nb"));
  EXPECT_TRUE(Regex::compile("^a.b$", {.dotMatchesLineBreaks = true})->findsMatch("a\nb"));
}

TEST(Regex, EscapesLiteralText) {
  const std::string literal = "a.b*c+(d)[e]{f}^$|?\\/ g\u00E9\n#";
  const auto regex = Regex::compile("^" + Regex::escaped(literal) + "$");
  ASSERT_TRUE(regex);
  EXPECT_TRUE(regex->findsMatch(literal));
  EXPECT_FALSE(regex->findsMatch("a-b*c+(d)[e]{f}^$|?\\/ g\u00E9\n#"));
}

TEST(Regex, StopsASearchThatRunsTooLong) {
  const auto regex = Regex::compile("(a+)+b");
  ASSERT_TRUE(regex);
  const std::string text = std::string(40, 'a') + "c";
  const std::string message =
      "The regular expression \u201C(a+)+b\u201D took too long on this text, so it was stopped";
  try {
    regex->findsMatch(text, MatchTimeLimit{1});
    FAIL() << "no time-out";
  } catch (const BrindletError& e) {
    EXPECT_EQ(e.description(), message);
  }
  EXPECT_THROW(regex->replacingMatches(text, "x", MatchTimeLimit{1}), BrindletError);
  EXPECT_TRUE(regex->findsMatch("aaab"));
}

}  // namespace
}  // namespace brindlet
