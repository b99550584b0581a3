/*
 * Checks the scoring of a typed query against a text and the sorting of a list by that score.
 * Spaces in the query and capitals make no difference, and a query whose characters don't occur in
 * order gives no score at all, unlike a blank one, which scores 0.
 */
#include "logic/fuzzy_match.h"

#include <gtest/gtest.h>

#include <string>

namespace brindlet {
namespace {

TEST(FuzzyMatch, Scores) {
  // The figures fit points per matched character less the length of the text: é in café gives 100
  // - 4 = 96, counting é as one character.
  const struct {
    const char* query;
    const char* text;
    std::optional<long long> score;
  } cases[] = {
      {"ab", "Alpha Beta", 1790},
      {"a b", "Alpha Beta", 1790},
      {"AB", "alpha beta", 1790},
      {"lp", "alpha", 595},
      {"sd", "Snapshot Daily", 1786},
      {"sd", "Send daily", 1190},
      {"", "anything", 0},
      {" \t", "anything", 0},
      {"abc", "ab", std::nullopt},
      {"z", "alpha", std::nullopt},
      {"\u00E9", "cafe\u0301", 96},  // one accented character, however it is written
      {"e", "caf\u00E9", std::nullopt},
      {"b", "a-b", 697},             // after punctuation: the start of a word
      {"b", "\u00E9b", 98},          // after an accented letter: inside a word
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FuzzyMatch::score(c.query, c.text), c.score) << c.query << " in " << c.text;
  }
}

TEST(FuzzyMatch, FiltersBestFirst) {
  const std::vector<std::string> names = {"Send daily", "Zoo", "Snapshot Daily", "sd", "Sd"};
  const auto identity = [](const std::string& s) { return s; };
  // "sd" and "Sd" score alike and keep their order from the input. A blank query below leaves the
  // whole list as it was.
  EXPECT_EQ(FuzzyMatch::filter(names, "sd", identity),
            (std::vector<std::string>{"Snapshot Daily", "sd", "Sd", "Send daily"}));
  EXPECT_EQ(FuzzyMatch::filter(names, "  ", identity), names);
}

}  // namespace
}  // namespace brindlet
