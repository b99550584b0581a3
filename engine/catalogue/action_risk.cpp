/*
 * Builds an action's review statement and answers questions about it. none and row both go through
 * rule, which alone marks a statement as stated.
 */
#include "catalogue/action_risk.h"

#include <algorithm>
#include <utility>

#include "model/value.h"

namespace brindlet {

RiskStatement RiskStatement::none() { return rule([](const Step&) { return std::optional<RiskRow>(); }); }

RiskStatement RiskStatement::row(std::string title, std::string_view detailKey, RiskLevel level) {
  // Owns copies of title and key, since the rule may outlive the view it was given.
  return rule([title = std::move(title), detailKey = std::string(detailKey), level](const Step& step) {
    return std::optional(
        RiskRow{title, detailKey.empty() ? std::string() : entryText(step.params, detailKey), level});
  });
}

RiskStatement RiskStatement::rule(Rule rule) {
  RiskStatement statement;
  statement.stated_ = true;
  statement.rule_ = std::move(rule);
  return statement;
}

std::optional<RiskRow> RiskStatement::rowFor(const Step& step) const {
  // Calling an empty std::function would throw, so an unstated statement gives no row.
  if (!rule_) return std::nullopt;
  return rule_(step);
}

bool ActionRisk::namesAPlace(std::string_view key) const {
  return placeSettings && std::find(placeSettings->begin(), placeSettings->end(), key) != placeSettings->end();
}

}  // namespace brindlet
