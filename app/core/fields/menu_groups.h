#pragma once
// How a choice setting's picker and the variable menu group their entries.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/choice.h"
#include "logic/scope.h"

namespace brindlet::MenuGroups {

// One titled stretch of a picker's options: consecutive options with the same section.
struct ChoiceRun {
  std::optional<std::string> title;  // nothing for options without a section
  std::vector<Choice> choices;
  friend bool operator==(const ChoiceRun&, const ChoiceRun&) = default;
};

// The maximal stretches of consecutive options with the same section (compared exactly); a
// section that comes again after another one starts a second run.
std::vector<ChoiceRun> choiceRuns(const std::vector<Choice>& choices);

// One section of the variable menu: a group name and its options in their given order.
struct VariableSection {
  std::string group;
  std::vector<VariableOption> options;
  friend bool operator==(const VariableSection&, const VariableSection&) = default;
};

// One section per distinct group, in the order groups first appear; none for no variables.
std::vector<VariableSection> variableSections(const std::vector<VariableOption>& variables);

}  // namespace brindlet::MenuGroups
