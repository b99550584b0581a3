/*
 * Evaluates an arithmetic expression while reading it, by recursive descent, without building a
 * tree. Each level of precedence is a method that calls the next tighter one: sum, term, unary,
 * then primary, which goes back to sum for brackets and function arguments. They share one cursor,
 * position_, over the text split into characters, and one counter, depth_, which Nesting keeps. A
 * Parser serves a single evaluation, as nothing resets its cursor.
 */
#include "logic/calculator.h"

#include <unicode/uchar.h>

#include <cmath>
#include <string>
#include <vector>

#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Calculator {

namespace {

bool isNumeric(std::string_view character) {
  const auto first = text::firstScalar(character);
  return first && u_getIntPropertyValue(static_cast<UChar32>(*first), UCHAR_NUMERIC_TYPE) !=
                      U_NT_NONE;
}

bool isAlphabetic(std::string_view character) {
  const auto first = text::firstScalar(character);
  return first && u_hasBinaryProperty(static_cast<UChar32>(*first), UCHAR_ALPHABETIC);
}

bool isWhiteSpace(std::string_view character) {
  const auto first = text::firstScalar(character);
  return first && text::isWhiteSpaceProperty(*first);
}

class Parser {
 public:
  // Both members view the caller's text without copying it, so that text must outlive the parser.
  explicit Parser(std::string_view expression)
      : expression_(expression), characters_(text::characters(expression)) {}

  double evaluate() {
    const double result = sum();
    skipWhiteSpace();
    // sum stops at the first character it can't use, so leftovers surface here: "1 2" reads 1 and
    // then fails on the 2.
    if (!atEnd()) fail("Unexpected " + quoted(current()));
    // Steps on the way may overflow or have no real value, as 10^400 and sqrt(-1) do; only the
    // final value is tested.
    if (!std::isfinite(result)) {
      throw BrindletError::message("Calculation result is not a finite number");
    }
    return result;
  }

 private:
  // One more level of brackets, signs, powers or calls; refused beyond maxNesting.
  class Nesting {
   public:
    explicit Nesting(Parser& parser) : parser_(parser) {
      // Level 256 passes and level 257 throws. Each way back into sum or unary from further down
      // holds a Nesting; a new one needs it too, or long input could exhaust the stack.
      if (++parser_.depth_ > maxNesting) parser_.fail("too deeply nested");
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  bool atEnd() const { return position_ >= characters_.size(); }
  std::string_view current() const { return characters_[position_]; }

  void skipWhiteSpace() {
    while (!atEnd() && isWhiteSpace(current())) ++position_;
  }

  bool take(std::string_view wanted) {
    // White space is skipped even when the answer is false, which does no harm between tokens.
    skipWhiteSpace();
    if (atEnd() || current() != wanted) return false;
    ++position_;
    return true;
  }

  [[noreturn]] void fail(const std::string& detail) const {
    throw BrindletError::message("Can't calculate " + quoted(expression_) + ": " + detail);
  }

  double sum() {
    double value = term();
    // Looping instead of recursing groups from the left: 7-2-1 is (7-2)-1 = 4.
    while (true) {
      if (take("+")) {
        value += term();
      } else if (take("-")) {
        value -= term();
      } else {
        return value;
      }
    }
  }

  double term() {
    double value = unary();
    while (true) {
      if (take("*")) {
        value *= unary();
      } else if (take("/")) {
        const double divisor = unary();
        if (divisor == 0) fail("division by zero");
        value /= divisor;
      } else if (take("%")) {
        const double divisor = unary();
        if (divisor == 0) fail("division by zero");
        // fmod takes the sign of the dividend, so -7 % 3 is -1.
        value = std::fmod(value, divisor);
      } else {
        return value;
      }
    }
  }

  // The sign is taken before the power, so -2^2 is -(2^2) = -4. The exponent is read by unary
  // again, which groups powers from the right and lets an exponent have a sign: 2^3^2 is 2^9 =
  // 512, and 2^-1 is 0.5.
  double unary() {
    if (take("-")) {
      Nesting nesting(*this);
      return -unary();
    }
    if (take("+")) {
      Nesting nesting(*this);
      return unary();
    }
    const double base = primary();
    if (!take("^")) return base;
    Nesting nesting(*this);
    return std::pow(base, unary());
  }

  double primary() {
    skipWhiteSpace();
    if (atEnd()) fail("unexpected end");
    if (take("(")) {
      Nesting nesting(*this);
      const double value = sum();
      if (!take(")")) fail("missing )");
      return value;
    }
    // Numbers are tried first because some characters, such as the Roman numeral Ⅷ, are both
    // numeric and alphabetic.
    if (isNumeric(current()) || current() == ".") return number();
    if (isAlphabetic(current())) return named();
    fail("unexpected " + quoted(current()));
  }

  double number() {
    std::string digits;
    while (!atEnd() && (isNumeric(current()) || current() == ".")) digits += characters_[position_++];
    // An "e" joins the number only if a digit follows, with or without a sign between: "2e+3" is
    // 2000, but "2e" reads as 2 and leaves the "e" unread.
    if (!atEnd() && (current() == "e" || current() == "E")) {
      std::size_t look = position_ + 1;
      if (look < characters_.size() && (characters_[look] == "+" || characters_[look] == "-")) {
        ++look;
      }
      if (look < characters_.size() && isNumeric(characters_[look])) {
        for (std::size_t i = position_; i < look; ++i) digits += characters_[i];
        position_ = look;
        while (!atEnd() && isNumeric(current())) digits += characters_[position_++];
      }
    }
    const auto value = text::parseNumber(digits);
    if (!value) fail("bad number");
    return *value;
  }

  double named() {
    std::string name;
    while (!atEnd() && isAlphabetic(current())) name += characters_[position_++];
    name = text::lowercased(name);
    // There are no constants or variables, so a word without a bracket after it is an error. Space
    // before the bracket is allowed.
    if (!take("(")) fail("unknown word " + quoted(name));
    Nesting nesting(*this);
    std::vector<double> arguments;
    if (!take(")")) {
      do {
        arguments.push_back(sum());
      } while (take(","));
      if (!take(")")) fail("missing )");
    }
    return call(name, arguments);
  }

  double call(const std::string& name, const std::vector<double>& arguments) const {
    if (arguments.size() == 1) {
      const double x = arguments.front();
      if (name == "round") return std::round(x);
      if (name == "floor") return std::floor(x);
      if (name == "ceil") return std::ceil(x);
      if (name == "abs") return std::fabs(x);
      if (name == "sqrt") return std::sqrt(x);
    }
    // A wrong number of arguments falls through to the error below, as "max()" and "sqrt(1, 2)"
    // do.
    if (!arguments.empty() && (name == "min" || name == "max")) {
      double chosen = arguments.front();
      for (double x : arguments) {
        if (name == "min" ? x < chosen : x > chosen) chosen = x;
      }
      return chosen;
    }
    fail("unknown function " + quoted(name) + " with " +
         text::formatNumber(static_cast<double>(arguments.size())) + " argument(s)");
  }

  std::string_view expression_;
  std::vector<std::string_view> characters_;
  std::size_t position_ = 0;
  int depth_ = 0;
};

}  // namespace

double evaluate(std::string_view expression) { return Parser(expression).evaluate(); }

}  // namespace brindlet::Calculator
