/*
 * Answers the editor's questions from the macro list, the registry and the stores, working most
 * answers out afresh at each call. Two things are remembered between calls: the set of macro ids
 * that `issues` hands to the lint, which `listChanged` discards, and the step details setting,
 * which is read once and then changed through its setter. Both are filled inside const methods,
 * hence mutable.
 */
#include "core/application/topics/macro_questions.h"

#include <algorithm>
#include <set>
#include <utility>

#include "authoring/lint.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

MacroQuestions::MacroQuestions(const ApplicationServices& services, const MacroSource& macros,
                               const Registry& registry, std::function<void(std::string)> problem, QObject* parent)
    : QObject(parent),
      services_(services),
      macros_(macros),
      registry_(registry),
      problem_(std::move(problem)) {
  connect(&macros_, &MacroSource::listChanged, this, &MacroQuestions::listChanged);
}

std::vector<std::string> MacroQuestions::folders() const {
  std::vector<std::string> names;
  for (const Macro& macro : macros_.macros()) {
    if (!macro.folder.empty() && std::find(names.begin(), names.end(), macro.folder) == names.end()) {
      names.push_back(macro.folder);
    }
  }
  // Stable, so names that compare as equal keep the order in which the macro list first brought
  // them.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return text::localizedCaseInsensitiveCompare(a, b) < 0;
  });
  return names;
}

std::map<std::string, std::string> MacroQuestions::testValues(const Uuid& macroID) const {
  std::map<std::string, std::string> values;
  const auto stored = services_.stores.defaults->value("TestValues." + macroID.string());
  if (!stored || !stored->isDict()) return values;
  for (const auto& [name, value] : *stored->dictPayload()) {
    const std::string* text = value.stringPayload();
    // One value that isn't text voids the whole answer, including the values already copied.
    if (text == nullptr) return {};
    values.emplace(name, *text);
  }
  return values;
}

std::optional<LastEvents::Event> MacroQuestions::lastEvent(const Uuid& macroID) const {
  if (!services_.engine.lastEvents) return std::nullopt;
  return services_.engine.lastEvents->event(macroID);
}

std::map<Uuid, std::vector<std::string>> MacroQuestions::issues(const Macro& macro, Lint::ReferenceMemory* memory) const {
  if (!ids_) {
    ids_.emplace();
    for (const Macro& existing : macros_.macros()) ids_->insert(existing.id.string());
  }
  return Lint::issues(macro, registry_, ids_, {}, memory);
}

void MacroQuestions::listChanged(const MacroListDiff& diff) {
  // Only insertions and removals change the set of ids, so other changes to the list keep it; the
  // next call of `issues` gathers it again.
  if (!diff.inserted.empty() || !diff.removed.empty()) ids_.reset();
}

std::vector<OutputSpec> MacroQuestions::triggerOutputs(const Macro& macro) const {
  std::vector<OutputSpec> outputs;
  for (const TriggerConfig& trigger : macro.triggers) {
    const TriggerDefinition* definition = registry_.trigger(trigger.type);
    if (definition == nullptr) continue;
    for (const OutputSpec& output : definition->descriptor.outputs) {
      const bool taken = std::any_of(outputs.begin(), outputs.end(),
                                     [&](const OutputSpec& existing) { return existing.key == output.key; });
      // The first trigger to bring a key wins: triggers with the keys a, b and then b, c give a,
      // b, c, with b as the first one describes it.
      if (!taken) outputs.push_back(output);
    }
  }
  return outputs;
}

bool MacroQuestions::showStepDetails() const {
  // Without a settings store the answer is false, and that is remembered too.
  if (!showStepDetails_) showStepDetails_ = services_.stores.defaults && services_.stores.defaults->boolValue("showStepDetails");
  return *showStepDetails_;
}

void MacroQuestions::setShowStepDetails(bool shown) {
  if (shown == showStepDetails()) return;
  // The setting is stored before the remembered value changes, so a failed save leaves the old
  // value in place and sends no signal. Without a settings store the choice lasts as long as this
  // object.
  if (services_.stores.defaults) {
    try {
      services_.stores.defaults->set("showStepDetails", Value(shown));
    } catch (const BrindletError& error) {
      problem_(std::string("Couldn't save the settings: ") + error.what());
      return;
    }
  }
  showStepDetails_ = shown;
  Q_EMIT showStepDetailsChanged();
}

}  // namespace brindlet
