/*
 * Pins down the calculator's arithmetic, its grammar and the wording of its failures. Two helpers
 * turn a failed evaluation into text: one gives the whole sentence, the other strips the part that
 * repeats the expression, so that tables can list the bare reason. The closing tests cover results
 * that no finite number can hold and input nested too deeply.
 */
#include "logic/calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/failure_text.h"
#include "engine/text/repeated_text.h"

namespace brindlet {
namespace {

std::string calculationFailure(const std::string& expression) {
  return testing::failureOf([&] { Calculator::evaluate(expression); });
}

// Works for sentences of the form "Can't calculate “1/0”: division by zero", where it leaves
// "division by zero". The lengths are taken in bytes from the same literals, so the curly quotes
// are counted correctly. A failure in another form would be cut at the wrong place, which is why
// the test of non-finite results compares the whole sentence.
std::string detailOf(const std::string& expression) {
  return calculationFailure(expression).substr(std::string("Can't calculate \u201C").size() +
                                      expression.size() + std::string("\u201D: ").size());
}

using testing::repeated;

TEST(Calculator, WorksOutExpressions) {
  // The less obvious rows: a remainder takes the sign of the left side, so -7 % 3 is -1. Powers
  // bind tighter than a leading minus and group from the right, so 2^3^2 is 2^9 = 512. Halves
  // round away from zero, and a no-break space counts as a space.
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"1 + 2 * 3", 7},      {"(1 + 2) * 3", 9},    {"7 % 3", 1},         {"-7 % 3", -1},
      {"2 ^ 10", 1024},      {"-2^2", -4},          {"2^3^2", 512},       {"2^-1", 0.5},
      {"--3", 3},            {"+4", 4},             {"10 - 4 - 3", 3},    {"12 / 4 / 3", 1},
      {"round(2.5)", 3},     {"round(-2.5)", -3},   {"ROUND(2.4)", 2},    {"floor(-1.5)", -2},
      {"ceil(1.2)", 2},      {"abs(-3)", 3},        {"sqrt(9)", 3},       {"min(3, 1, 2)", 1},
      {"max(4)", 4},         {"max(1, 5, 2)", 5},   {"round (2.6)", 3},   {"1.5 + .5", 2},
      {"5. * 2", 10},        {"1e3", 1000},         {"2.5E-2", 0.025},    {"1e+2", 100},
      {" \t1 +\n2 ", 3},     {"2*(3+(4-1))", 12},   {"1 -\u00A0-1", 2},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Calculator::evaluate(c.expression), c.value) << c.expression;
  }
}

TEST(Calculator, NamesWhatItCannotRead) {
  // Text left over after a complete expression is reported with a capital, as in "1 2", while a
  // character met where a value should begin gets a small letter, as in "# 1". Names are repeated
  // in small letters.
  const struct {
    const char* expression;
    const char* detail;
  } cases[] = {
      {"", "unexpected end"},
      {"   ", "unexpected end"},
      {"1 +", "unexpected end"},
      {"(1", "missing )"},
      {"max(1,", "unexpected end"},
      {"max(1 2)", "missing )"},
      {"max(1,)", "unexpected \u201C)\u201D"},
      {"1 2", "Unexpected \u201C2\u201D"},
      {"1e", "Unexpected \u201Ce\u201D"},
      {"2x", "Unexpected \u201Cx\u201D"},
      {"1.2.3", "bad number"},
      {".", "bad number"},
      {"pi", "unknown word \u201Cpi\u201D"},
      {"PI + 1", "unknown word \u201Cpi\u201D"},
      {"round(1, 2)", "unknown function \u201Cround\u201D with 2 argument(s)"},
      {"min()", "unknown function \u201Cmin\u201D with 0 argument(s)"},
      {"Foo(1)", "unknown function \u201Cfoo\u201D with 1 argument(s)"},
      {"1/0", "division by zero"},
      {"5 % 0", "division by zero"},
      {"1 / -0", "division by zero"},
      {"# 1", "unexpected \u201C#\u201D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detailOf(c.expression), c.detail) << c.expression;
  }
}

TEST(Calculator, RepeatsTheExpressionAsWritten) {
  EXPECT_EQ(calculationFailure("  1 + ) "), "Can't calculate \u201C  1 + ) \u201D: unexpected \u201C)\u201D");
}

TEST(Calculator, RefusesResultsThatAreNotFinite) {
  // 10^400 is beyond the range of a double and becomes infinite. Multiplying that by 0 gives a
  // NaN, which must be refused too.
  for (const char* expression : {"sqrt(-1)", "10^400", "0 * 10^400"}) {
    EXPECT_EQ(calculationFailure(expression), "Calculation result is not a finite number") << expression;
  }
}

TEST(Calculator, LimitsNestingInsteadOfExhaustingTheStack) {
  const int limit = Calculator::maxNesting;
  const std::string deepest = std::string(limit, '(') + "1" + std::string(limit, ')');
  EXPECT_EQ(Calculator::evaluate(deepest), 1);
  // Signs count as nesting as well. The result is 1 because the limit is even; an odd limit would
  // give -1 here.
  EXPECT_EQ(Calculator::evaluate(std::string(limit, '-') + "1"), 1);

  // Several of these are also incomplete, such as the unclosed parentheses. They must still report
  // the nesting, so the limit has to strike before the end of the text is reached.
  for (const std::string& hostile :
       {std::string(limit + 1, '(') + "1" + std::string(limit + 1, ')'),
        std::string(100000, '('), std::string(100000, '-') + "1",
        std::string(100000, '+') + "1", repeated("2^", 1000) + "2", repeated("abs(", 50000)}) {
    EXPECT_EQ(detailOf(hostile), "too deeply nested");
  }
}

}  // namespace
}  // namespace brindlet
