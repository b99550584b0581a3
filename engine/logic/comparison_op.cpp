/*
 * Decides whether two values stand in the relation an operator names, and describes the settings
 * that such a comparison is read from. evaluateComparison turns settings into an operator and two
 * values, and evaluate passes them to the helper for that operator. Values are loosely typed, so
 * equal and order try both sides as numbers first and fall back on their text forms. The raw texts
 * in opRows tie the halves together: the menu's choices, the rules for showing a setting and the
 * lookup of the operator all use them.
 */
#include "logic/comparison_op.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logic/character_search.h"
#include "logic/file_kind.h"
#include "logic/name_pattern.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "base/enum_table.h"
#include "text/text.h"

namespace brindlet {

namespace {

struct OpRow {
  ComparisonOp value;
  // The text that settings carry for the operator; comparisonOpFromRaw finds the row by it, so
  // changing one makes settings that hold the old text fail as unknown.
  std::string_view raw;
  std::string_view label;
};

constexpr EnumTable opRows{std::to_array<OpRow>({
    {ComparisonOp::equals, "equals", "is"},
    {ComparisonOp::notEquals, "notEquals", "is not"},
    {ComparisonOp::contains, "contains", "contains"},
    {ComparisonOp::notContains, "notContains", "does not contain"},
    {ComparisonOp::startsWith, "startsWith", "starts with"},
    {ComparisonOp::endsWith, "endsWith", "ends with"},
    {ComparisonOp::greaterThan, "greaterThan", "is greater than"},
    {ComparisonOp::lessThan, "lessThan", "is less than"},
    {ComparisonOp::greaterOrEqual, "greaterOrEqual", "is at least"},
    {ComparisonOp::lessOrEqual, "lessOrEqual", "is at most"},
    {ComparisonOp::isEmpty, "isEmpty", "is empty"},
    {ComparisonOp::isNotEmpty, "isNotEmpty", "is not empty"},
    {ComparisonOp::isKind, "isKind", "is a kind of file"},
    {ComparisonOp::matchesPattern, "matchesPattern", "matches pattern"},
    {ComparisonOp::matches, "matches", "matches regular expression"},
})};
// Stops the build when an operator is added to allComparisonOps without a row here, or the other
// way round. It compares only the counts, not which operators they are.
static_assert(opRows.size() == allComparisonOps.size());

// A side of a numeric pair: a number, or text that reads wholly as one once trimmed.
std::optional<double> numericSide(const Value& v) {
  // A truth value is not a number here, so equal deals with it in a step of its own.
  if (const double* n = v.numberPayload()) return *n;
  if (const std::string* s = v.stringPayload()) {
    return text::parseNumber(text::trimmedWhitespaceAndNewlines(*s));
  }
  return std::nullopt;
}

std::optional<std::pair<double, double>> numbers(const Value& left, const Value& right) {
  const auto l = numericSide(left);
  const auto r = numericSide(right);
  // One side that isn't a number sends both to the text comparison: "10" is greater than "9", but
  // against "9a" it is compared as text and comes before it.
  if (!l || !r) return std::nullopt;
  return std::pair{*l, *r};
}

// Turns the exception for a value that can't be read as true or false into nothing, so that equal
// can go on to compare texts.
std::optional<bool> truthValue(const Value& v) {
  try {
    return v.asBool();
  } catch (const BrindletError&) {
    return std::nullopt;
  }
}

// The order of the attempts matters. Numbers come first, so the text "1.0" equals the number 1;
// next, a truth value on either side draws the other side to true or false if it can be read so;
// only then do the text forms decide. A NaN read as a number equals nothing, not even itself.
bool equal(const Value& left, const Value& right) {
  if (const auto pair = numbers(left, right)) return pair->first == pair->second;
  if (const bool* l = left.boolPayload()) {
    if (const auto r = truthValue(right)) return *l == *r;
  }
  if (const bool* r = right.boolPayload()) {
    if (const auto l = truthValue(left)) return *l == *r;
  }
  return text::canonicallyEqual(left.stringValue(), right.stringValue());
}

bool contains(const Value& left, const Value& right) {
  // A dictionary is asked for a key, not for a value.
  if (left.isDict()) return left.find(right.stringValue()) != nullptr;
  if (const Value::List* items = left.listPayload()) {
    for (const Value& item : *items) {
      // Items are compared whole and by the rules of equal, so a list holding the number 2
      // contains the text "2.0", but one holding "apple" doesn't contain "app".
      if (equal(item, right)) return true;
    }
    return false;
  }
  return text::localizedCaseInsensitiveContains(left.stringValue(), right.stringValue());
}

// How left orders against right: as numbers when both read as numbers (a NaN orders with
// nothing), else by their text forms.
enum class Order { before, same, after, unordered };

Order order(const Value& left, const Value& right) {
  if (const auto pair = numbers(left, right)) {
    if (pair->first < pair->second) return Order::before;
    if (pair->first > pair->second) return Order::after;
    if (pair->first == pair->second) return Order::same;
    return Order::unordered;  // a NaN on either side
  }
  // Only the sign of the result is used. Text forms always order one way or the other, so
  // unordered can come only from a pair of numbers.
  const int c = text::canonicalCompare(left.stringValue(), right.stringValue());
  return c < 0 ? Order::before : c > 0 ? Order::after : Order::same;
}

bool isOfKind(const Value& left, const Value& right, MatchTimeLimit limit) {
  const std::string kindText = right.stringValue();
  const auto kind = fileKindFromRaw(kindText);
  if (!kind) throw BrindletError::message("Unknown kind of file " + quoted(kindText));
  const auto expression = regex(*kind);
  // A kind without an expression matches nothing; the test also guards the dereference.
  return expression && expression->findsMatch(left.stringValue(), limit);
}

bool fitsPattern(const Value& left, const Value& right, MatchTimeLimit limit) {
  const auto expression = NamePattern::regex(right.stringValue());
  // A pattern that yields no expression simply doesn't match, whereas matchesExpression throws for
  // one that doesn't compile.
  return expression && expression->findsMatch(left.stringValue(), limit);
}

bool matchesExpression(const Value& left, const Value& right, MatchTimeLimit limit) {
  const std::string pattern = right.stringValue();
  const auto expression = Regex::compile(pattern);
  if (!expression) throw BrindletError::message("Invalid regular expression " + quoted(pattern));
  return expression->findsMatch(left.stringValue(), limit);
}

}  // namespace

std::string_view rawValue(ComparisonOp op) { return opRows.rawValue(op); }

std::optional<ComparisonOp> comparisonOpFromRaw(std::string_view text) { return opRows.fromRaw(text); }

std::string_view label(ComparisonOp op) { return opRows[op].label; }

bool evaluateComparison(const Params& params, MatchTimeLimit limit) {
  const std::string operatorText = params.string("operator");
  const auto op = comparisonOpFromRaw(operatorText);
  if (!op) throw BrindletError::message("Unknown comparison " + quoted(operatorText));
  // The kind has a setting of its own, so that the editor can offer a menu for it; evaluate still
  // receives it as the right value. For isEmpty and isNotEmpty "right" is read too, but evaluate
  // doesn't look at it.
  const Value right = params.value(*op == ComparisonOp::isKind ? "kind" : "right");
  return evaluate(*op, params.value("left"), right, limit);
}

std::vector<Choice> comparisonChoices() {
  std::vector<Choice> choices;
  // The menu's order is that of allComparisonOps, not of the rows in opRows.
  for (ComparisonOp op : allComparisonOps) {
    choices.push_back({std::string(rawValue(op)), std::string(label(op)), std::nullopt});
  }
  return choices;
}

// The keys given here are the ones evaluateComparison reads, so the two must change together. The
// default values are raw texts as well, and have to stay among the choices offered.
std::vector<ParamSpec> comparisonParams(std::string_view leftPlaceholder) {
  std::vector<std::string> comparedWithValue;
  for (ComparisonOp op : allComparisonOps) {
    // Leaves twelve of the fifteen operators, those for which "right" is shown. A new operator
    // lands among them unless it is excluded here.
    if (op != ComparisonOp::isEmpty && op != ComparisonOp::isNotEmpty && op != ComparisonOp::isKind) {
      comparedWithValue.emplace_back(rawValue(op));
    }
  }
  std::vector<Choice> kinds;
  std::string kindHelp = "Judged by the ending of the name: ";
  for (FileKind kind : allFileKinds) {
    kinds.push_back({std::string(rawValue(kind)), std::string(label(kind)), std::nullopt});
    // The separator goes before every kind but the first. This and the comma below compare values
    // rather than positions, so they count on no kind or ending being listed twice.
    if (kind != allFileKinds.front()) kindHelp += "; ";
    kindHelp += text::lowercased(label(kind)) + " (";
    // At most four endings are shown for each kind, so that the help stays short. The smaller of
    // the two counts is taken because first() must not be asked for more than there are.
    const auto shown = endings(kind).first(std::min<std::size_t>(4, endings(kind).size()));
    for (std::string_view ending : shown) {
      if (ending != shown.front()) kindHelp += ", ";
      kindHelp += "." + std::string(ending);
    }
    kindHelp += " \u2026)";
  }
  kindHelp += ".";

  return {
      ParamSpec{.key = "left",
                .label = "Value",
                .kind = ParamKind::text(),
                .placeholder = std::string(leftPlaceholder)},
      ParamSpec{.key = "operator",
                .label = "Is",
                .kind = ParamKind::choice(comparisonChoices()),
                .defaultValue = Value("equals")},
      ParamSpec{.key = "right",
                .label = "Compare to",
                .kind = ParamKind::text(),
                .help = "For \u201Cmatches pattern\u201D: * stands for any text and ? for any one "
                        "character, capitals don't matter, and commas separate alternatives, as "
                        "in \u201C*.deb, *.rpm\u201D.",
                .onlyWhen = ParamSpec::OnlyWhen{"operator", std::move(comparedWithValue)}},
      ParamSpec{.key = "kind",
                .label = "Kind",
                .kind = ParamKind::choice(std::move(kinds)),
                .defaultValue = Value("picture"),
                .help = std::move(kindHelp),
                .onlyWhen = ParamSpec::OnlyWhen{"operator", {std::string(rawValue(ComparisonOp::isKind))}}},
  };
}

// The negated operators are the exact opposite of their counterparts, so a NaN is "not equal" to
// itself. isEmpty and isNotEmpty ignore the right value, and the time limit matters only to the
// last three operators, which search with regular expressions.
bool evaluate(ComparisonOp op, const Value& left, const Value& right, MatchTimeLimit limit) {
  switch (op) {
    case ComparisonOp::equals:
      return equal(left, right);
    case ComparisonOp::notEquals:
      return !equal(left, right);
    case ComparisonOp::contains:
      return contains(left, right);
    case ComparisonOp::notContains:
      return !contains(left, right);
    case ComparisonOp::startsWith:
      // Capitals matter for beginnings and endings, unlike in contains on texts. Both sides are
      // taken by their text forms, even when they are numbers or lists.
      return CharacterSearch(left.stringValue()).startsWith(right.stringValue());
    case ComparisonOp::endsWith:
      return CharacterSearch(left.stringValue()).endsWith(right.stringValue());
    case ComparisonOp::greaterThan:
      return order(left, right) == Order::after;
    case ComparisonOp::lessThan:
      return order(left, right) == Order::before;
    case ComparisonOp::greaterOrEqual:
      return order(left, right) != Order::before;
    case ComparisonOp::lessOrEqual:
      return order(left, right) != Order::after;
    case ComparisonOp::isEmpty:
      return left.isEmpty();
    case ComparisonOp::isNotEmpty:
      return !left.isEmpty();
    case ComparisonOp::isKind:
      return isOfKind(left, right, limit);
    case ComparisonOp::matchesPattern:
      return fitsPattern(left, right, limit);
    case ComparisonOp::matches:
      return matchesExpression(left, right, limit);
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer. The
  // switch has no default, so compilers can warn when a new operator lacks a case.
  return false;
}

}  // namespace brindlet
