#pragma once
// The one comparison that If steps and variable conditions make: a left value, an operator
// and, for most operators, a right value. Pure; regular expressions are compiled afresh on
// every evaluation and searched under a time limit.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"
#include "catalogue/param_description.h"
#include "catalogue/params.h"
#include "logic/regex.h"
#include "model/value.h"

namespace brindlet {

enum class ComparisonOp {
  equals,
  notEquals,
  contains,
  notContains,
  startsWith,
  endsWith,
  greaterThan,
  lessThan,
  greaterOrEqual,
  lessOrEqual,
  isEmpty,
  isNotEmpty,
  isKind,
  matchesPattern,
  matches,
};

inline constexpr std::array<ComparisonOp, 15> allComparisonOps = {
    ComparisonOp::equals,         ComparisonOp::notEquals,      ComparisonOp::contains,
    ComparisonOp::notContains,    ComparisonOp::startsWith,     ComparisonOp::endsWith,
    ComparisonOp::greaterThan,    ComparisonOp::lessThan,       ComparisonOp::greaterOrEqual,
    ComparisonOp::lessOrEqual,    ComparisonOp::isEmpty,        ComparisonOp::isNotEmpty,
    ComparisonOp::isKind,         ComparisonOp::matchesPattern, ComparisonOp::matches,
};

std::string_view rawValue(ComparisonOp op);
// The operator whose raw value is exactly text (capitals matter), or nothing.
std::optional<ComparisonOp> comparisonOpFromRaw(std::string_view text);
// The editor's menu text ("is", "is greater than" …).
std::string_view label(ComparisonOp op);

// Whether "left op right" holds. For isKind the right value is the kind of file. Throws
// BrindletError::message for a kind that is not a file kind, a regular expression that does
// not compile, and a search that runs past the time limit.
bool evaluate(ComparisonOp op, const Value& left, const Value& right, MatchTimeLimit limit = {});

// The comparison that a step's or condition's resolved settings describe: "left", "operator"
// and "right" (for isKind, "kind"). Throws BrindletError::message "Unknown comparison “…”"
// when the operator is none of the raw values, and whatever evaluate throws.
bool evaluateComparison(const Params& params, MatchTimeLimit limit = {});

// The fifteen operators for the editor's menu, in order.
std::vector<Choice> comparisonChoices();
// The four settings every comparison shows: "left" with the given placeholder, "operator",
// "right" (for the operators that compare with a value) and "kind" (for isKind).
std::vector<ParamSpec> comparisonParams(std::string_view leftPlaceholder);

}  // namespace brindlet
