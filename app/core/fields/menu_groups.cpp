/*
 * Groups flat option lists for menus in two ways, neighbouring runs for choices and one section
 * per distinct name for variables, both keeping the input order.
 */
#include "core/fields/menu_groups.h"

#include <algorithm>

namespace brindlet::MenuGroups {

std::vector<ChoiceRun> choiceRuns(const std::vector<Choice>& choices) {
  std::vector<ChoiceRun> runs;
  for (const Choice& choice : choices) {
    // Only the last run is compared, so sections A, A, B, A give three runs.
    if (runs.empty() || runs.back().title != choice.section) runs.push_back({choice.section, {}});
    runs.back().choices.push_back(choice);
  }
  return runs;
}

std::vector<VariableSection> variableSections(const std::vector<VariableOption>& variables) {
  std::vector<VariableSection> sections;
  for (const VariableOption& option : variables) {
    auto section = std::find_if(sections.begin(), sections.end(),
                                [&](const VariableSection& found) { return found.group == option.group; });
    // Inserting may move the vector's storage, so the iterator is taken afresh from the result.
    if (section == sections.end()) section = sections.insert(sections.end(), {option.group, {}});
    section->options.push_back(option);
  }
  return sections;
}

}  // namespace brindlet::MenuGroups
