/*
 * Checks the comparison operators on three levels: the raw names and labels of the operators, the
 * evaluation of one operator on two values, and the evaluation of a step's settings, which picks
 * the operator and its right side by key. A large table fixes how values of different types are
 * compared. The remaining tests fix the sentences for unusable settings and the parameters that an
 * editor is offered for a comparison.
 */
#include "logic/comparison_op.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/failure_text.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

using Op = ComparisonOp;

TEST(ComparisonOp, ReadsAndNamesOperators) {
  // Raw names must match letter for letter. An unknown or empty name gives no operator rather than
  // a default.
  EXPECT_EQ(comparisonOpFromRaw("greaterOrEqual"), Op::greaterOrEqual);
  EXPECT_EQ(comparisonOpFromRaw("GreaterOrEqual"), std::nullopt);
  EXPECT_EQ(comparisonOpFromRaw(""), std::nullopt);
  // Reading must undo naming for each operator in the list, so a new one needs both directions.
  for (Op op : allComparisonOps) EXPECT_EQ(comparisonOpFromRaw(rawValue(op)), op);
  EXPECT_EQ(label(Op::matches), "matches regular expression");
  EXPECT_EQ(label(Op::lessOrEqual), "is at most");
}

TEST(ComparisonOp, Evaluates) {
  // A NaN equals nothing, not even itself. It is neither greater nor less than 1, yet both "at
  // least" and "at most" hold, since those two are true wherever the opposite strict comparison
  // fails.
  const double nan = std::nan("");
  // Text is compared by whole characters, so é written as one code point equals e with a combining
  // accent, and "café" in the second form doesn't end with "e". An empty text begins and ends any
  // text but is contained in none.
  const struct {
    Value left;
    // Text that doesn't read as a number on both sides is ordered character by character: "a10"
    // comes before "a9" because 1 comes before 9, although "10" is greater than "9" as a number.
    Op op;
    // The emptiness operators have no use for a right side, so their rows pass null. A space, 0
    // and false are not empty.
    Value right;
    // For kinds of file the last ending counts, so photo.jpg.zip is no picture. A regular
    // expression may match anywhere in the text unless it is anchored and minds capitals, while a
    // wildcard pattern ignores them. Blank alternatives in a pattern list match nothing.
    bool holds;
  } cases[] = {
      // Equality: numbers, truth values, then text forms.
      {"5", Op::equals, 5, true},
      {" 5 ", Op::equals, "5.0", true},
      {"abc", Op::equals, "ABC", false},
      {true, Op::equals, "yes", true},
      {true, Op::equals, 2, true},
      {true, Op::equals, "maybe", false},
      {false, Op::equals, Value(), true},
      {Value(), Op::equals, "", true},
      {1, Op::equals, true, true},
      {"1", Op::equals, true, true},
      {true, Op::equals, Value::list({}), false},
      {nan, Op::equals, nan, false},
      {"caf\u00E9", Op::equals, "cafe\u0301", true},
      {Value::list({1, "a"}), Op::equals, "[1,\"a\"]", true},
      {"abc", Op::notEquals, "ABC", true},
      {"5", Op::notEquals, 5, false},
      // Containment: text ignores case, lists and dictionaries match exactly.
      {"abc", Op::contains, "B", true},
      {"abc", Op::contains, "", false},
      {"", Op::contains, "", false},
      {Value::list({"a", "b"}), Op::contains, "A", false},
      {Value::list({1, 2}), Op::contains, "2", true},
      {Value::list({"2.0"}), Op::contains, 2, true},
      {Value::list({"yes"}), Op::contains, true, true},
      {Value::List{}, Op::contains, "", false},
      {Value::dict({{"a", 1}}), Op::contains, "a", true},
      {Value::dict({{"a", 1}}), Op::contains, "A", false},
      {Value::dict({{"1", 1}}), Op::contains, 1, true},
      {Value::dict({}), Op::notContains, "a", true},
      {"abc", Op::notContains, "B", false},
      // Beginning and end, by whole characters.
      {"abc", Op::startsWith, "", true},
      {"", Op::startsWith, "", true},
      {"abc", Op::endsWith, "", true},
      {"abc", Op::startsWith, "ab", true},
      {"abc", Op::startsWith, "AB", false},
      {"abc", Op::endsWith, "bc", true},
      {"cafe\u0301", Op::endsWith, "e", false},
      {"cafe\u0301", Op::endsWith, "\u00E9", true},
      {12, Op::startsWith, "1", true},
      // Order: numbers when both read as numbers, else plain text order.
      {"10", Op::greaterThan, "9", true},
      {"b", Op::greaterThan, "a", true},
      {"B", Op::greaterThan, "a", false},
      {"a10", Op::lessThan, "a9", true},
      {"abc", Op::greaterOrEqual, "abc", true},
      {"abc", Op::lessOrEqual, "abc", true},
      {3, Op::lessThan, " 4 ", true},
      {true, Op::greaterThan, "false", true},
      {Value(), Op::lessThan, "a", true},
      {nan, Op::greaterThan, 1, false},
      {nan, Op::lessThan, 1, false},
      {nan, Op::greaterOrEqual, 1, true},
      {nan, Op::lessOrEqual, 1, true},
      {2, Op::greaterOrEqual, 2, true},
      {1, Op::lessOrEqual, 2, true},
      {3, Op::lessOrEqual, 2, false},
      // Emptiness.
      {" ", Op::isEmpty, Value(), false},
      {0, Op::isEmpty, Value(), false},
      {false, Op::isEmpty, Value(), false},
      {Value::List{}, Op::isEmpty, Value(), true},
      {Value::Dict{}, Op::isEmpty, Value(), true},
      {Value(), Op::isEmpty, Value(), true},
      {"", Op::isNotEmpty, Value(), false},
      {"x", Op::isNotEmpty, Value(), true},
      // Kinds of file, wildcard patterns and regular expressions.
      {"photo.JPG", Op::isKind, "picture", true},
      {"photo.jpg.zip", Op::isKind, "picture", false},
      {"Setup.DMG", Op::matchesPattern, "*.dmg, *.pkg", true},
      {"Setup.DMG", Op::matchesPattern, "", false},
      {"Setup.DMG", Op::matchesPattern, " , ,", false},
      {"abc", Op::matches, "^a.c$", true},
      {"xabc", Op::matches, "^a.c$", false},
      {"xabcx", Op::matches, "b", true},
      {"ABC", Op::matches, "b", false},
      {"ABC", Op::matches, "(?i)b", true},
  };
  for (const auto& c : cases) {
    // The inputs are printed as JSON, which tells the text "5" from the number 5 when a row fails.
    EXPECT_EQ(evaluate(c.op, c.left, c.right), c.holds)
        << c.left.jsonString() << " " << rawValue(c.op) << " " << c.right.jsonString();
  }
}

// The time limit keeps its default except where a test needs a match to run out of time.
std::string comparisonFailure(Op op, const Value& left, const Value& right, MatchTimeLimit limit = {}) {
  return testing::failureOf([&] { evaluate(op, left, right, limit); });
}

TEST(ComparisonOp, ReportsUnusableSettings) {
  EXPECT_EQ(comparisonFailure(Op::isKind, "a.png", "Picture"), "Unknown kind of file \u201CPicture\u201D");
  EXPECT_EQ(comparisonFailure(Op::matches, "abc", "(a"), "Invalid regular expression \u201C(a\u201D");
  // The nested repeats can divide 40 letters into groups in 2^39 ways, and the final c makes each
  // of them fail. A matcher that backtracks can't finish that within a millisecond.
  EXPECT_EQ(comparisonFailure(Op::matches, std::string(40, 'a') + "c", "(a+)+b", MatchTimeLimit{1ms}),
            "The regular expression \u201C(a+)+b\u201D took too long on this text, so it was "
            "stopped");
}


TEST(ComparisonOp, EvaluatesSettings) {
  const auto holds = [](Value::Dict settings) { return evaluateComparison(Params(settings)); };
  EXPECT_TRUE(holds({{"left", "5"}, {"operator", "equals"}, {"right", 5}}));
  EXPECT_TRUE(holds({{"operator", "equals"}, {"right", ""}}));  // a missing left is null
  // Only the kind setting counts for isKind. If right were used, a.png would be tested against
  // audio and this would not hold.
  EXPECT_TRUE(holds({{"left", "a.png"}, {"operator", "isKind"}, {"kind", "picture"},
                     {"right", "audio"}}));
  EXPECT_TRUE(holds({{"left", Value::List{}}, {"operator", "isEmpty"}, {"right", "x"}}));
  const auto failure = [](Value::Dict settings) {
    return testing::failureOf([&] { evaluateComparison(Params(settings)); });
  };
  EXPECT_EQ(failure({{"left", 1}, {"operator", "bigger"}}), "Unknown comparison \u201Cbigger\u201D");
  // A missing operator is an error here, although the declared parameter has equals as its
  // default. Evaluation doesn't fill in defaults; the missing kind below shows the same.
  EXPECT_EQ(failure({{"left", 1}}), "Unknown comparison \u201C\u201D");
  EXPECT_EQ(failure({{"left", "a.png"}, {"operator", "isKind"}}),
            "Unknown kind of file \u201C\u201D");
}

TEST(ComparisonOp, DeclaresItsSettings) {
  const auto choices = comparisonChoices();
  ASSERT_EQ(choices.size(), 15u);
  // The place in the list matters as well as the content, since choices are offered in this order.
  EXPECT_EQ(choices[8], (Choice{"greaterOrEqual", "is at least", std::nullopt}));

  const auto params = comparisonParams("{{variable}} or text");
  // Stops the test if the number is wrong, because the lines below index into the list.
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params[0].key, "left");
  EXPECT_EQ(params[0].label, "Value");
  EXPECT_EQ(params[0].placeholder, "{{variable}} or text");
  EXPECT_EQ(params[0].defaultValue, Value(""));
  EXPECT_EQ(params[1].key, "operator");
  EXPECT_EQ(params[1].kind, ParamKind::choice(choices));
  EXPECT_EQ(params[1].defaultValue, Value("equals"));
  EXPECT_EQ(params[2].key, "right");
  EXPECT_EQ(params[2].help,
            "For \u201Cmatches pattern\u201D: * stands for any text and ? for any one character, "
            "capitals don't matter, and commas separate alternatives, as in \u201C*.deb, "
            "*.rpm\u201D.");
  // Twelve of the fifteen operators take a right side. The two emptiness tests need none and
  // isKind uses the kind setting, so a new operator has to be placed in one of these groups.
  EXPECT_EQ(params[2].onlyWhen->values,
            (std::vector<std::string>{"equals", "notEquals", "contains", "notContains",
                                      "startsWith", "endsWith", "greaterThan", "lessThan",
                                      "greaterOrEqual", "lessOrEqual", "matchesPattern",
                                      "matches"}));
  EXPECT_EQ(params[3].key, "kind");
  EXPECT_EQ(params[3].defaultValue, Value("picture"));
  EXPECT_EQ(params[3].kind.choices()[2], (Choice{"installer", "Installer", std::nullopt}));
  EXPECT_EQ(params[3].help,
            "Judged by the ending of the name: picture (.png, .jpg, .jpeg, .heic \u2026); document "
            "(.pdf, .doc, .docx, .pages \u2026); installer (.deb, .rpm, .flatpak, .appimage \u2026); archive "
            "(.zip, .tar, .gz, .tgz \u2026); video (.mp4, .mov, .m4v, .mkv \u2026); audio (.mp3, "
            ".m4a, .wav, .aiff \u2026).");
  EXPECT_EQ(params[3].onlyWhen->key, "operator");
  EXPECT_EQ(params[3].onlyWhen->values, (std::vector<std::string>{"isKind"}));
  for (const ParamSpec& param : params) {
    EXPECT_FALSE(param.required);
    EXPECT_EQ(param.phrase, "");
  }
}

}  // namespace
}  // namespace brindlet
