/*
 * Applies single edits to a macro the caller holds, finding triggers, conditions and steps by id.
 * Triggers and conditions are looked up here with `byID` or erased from their vectors, while steps
 * go through `StepList`. The catalogue supplies the default settings of new items, and
 * `KnownValues` makes the If steps and the choices offered for them. The last functions serve the
 * settings form of a step that runs another macro, working on the settings alone.
 */
#include "core/editor/macro_edits.h"

#include <algorithm>

#include "logic/macro_editing.h"
#include "logic/step_list.h"
#include "text/text.h"

namespace brindlet::MacroEdits {

namespace {

Value::Dict defaults(const std::vector<ParamSpec>& specs) {
  Value::Dict params;
  for (const ParamSpec& spec : specs) params.insert_or_assign(spec.key, spec.defaultValue);
  return params;
}

// The pointer goes into the vector itself, so writing through it edits the macro. It must not be
// kept across an insertion or removal. The null for an unknown id is what makes the setters below
// do nothing.
template <class Item>
Item* byID(std::vector<Item>& items, const Uuid& id) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Added> addTrigger(Macro& macro, const std::string& type, const Registry& registry) {
  const TriggerDefinition* def = registry.trigger(type);
  if (def == nullptr) return std::nullopt;
  TriggerConfig trigger{.type = type, .params = defaults(def->descriptor.params)};
  macro.triggers.push_back(trigger);
  // The stored trigger is a copy of this one and shares its id, so the id returned finds it again.
  // The card opens only if there are settings to fill in.
  return Added{trigger.id, !def->descriptor.params.empty()};
}

std::optional<Added> addCondition(Macro& macro, const std::string& type, const Registry& registry) {
  const ConditionDefinition* def = registry.condition(type);
  if (def == nullptr) return std::nullopt;
  ConditionConfig condition{.type = type, .params = defaults(def->descriptor.params), .negate = false};
  macro.conditions.push_back(condition);
  // Unlike a trigger, a condition opens even when its type has no settings.
  return Added{condition.id, true};
}

// The whole dictionary is replaced, not merged: a key missing from `params` is gone afterwards.
// The same holds for conditions and steps.
void setTriggerParams(Macro& macro, const Uuid& id, const Value::Dict& params) {
  if (TriggerConfig* trigger = byID(macro.triggers, id)) trigger->params = params;
}

void setConditionParams(Macro& macro, const Uuid& id, const Value::Dict& params) {
  if (ConditionConfig* condition = byID(macro.conditions, id)) condition->params = params;
}

void setNegate(Macro& macro, const Uuid& id, bool negate) {
  if (ConditionConfig* condition = byID(macro.conditions, id)) condition->negate = negate;
}

void removeTrigger(Macro& macro, const Uuid& id) {
  std::erase_if(macro.triggers, [&](const TriggerConfig& trigger) { return trigger.id == id; });
}

void removeCondition(Macro& macro, const Uuid& id) {
  std::erase_if(macro.conditions, [&](const ConditionConfig& condition) { return condition.id == id; });
}

void appendIfSteps(Macro& macro, const KnownValues::Source& source, const Registry& registry) {
  // The steps are made once, before the first is appended, so `ifs` sees the macro without them.
  for (Step& step : KnownValues::ifs(source, macro, registry)) macro.actions.push_back(std::move(step));
}

// With steps A and B made for step S, B goes in first, giving S, B; then A goes directly after S,
// giving S, A, B. Inserting in forward order would reverse them.
void insertIfStepsAfter(Macro& macro, const Uuid& stepID, const KnownValues::Source& source,
                        const Registry& registry) {
  const std::vector<Step> made = KnownValues::ifs(source, macro, registry);
  // From the last to the first, each directly after the step: they end up in the given order.
  for (auto step = made.rbegin(); step != made.rend(); ++step) StepList::insert(macro.actions, *step, stepID, true);
}

void setStepParams(Macro& macro, const Uuid& id, const Value::Dict& params) {
  StepList::update(macro.actions, id, [&](Step& step) { step.params = params; });
}

void setLabel(Macro& macro, const Uuid& id, const std::string& draft) {
  // Line breaks are trimmed here too, whereas `commitName` trims only spaces and tabs.
  const std::string label(text::trimmedWhitespaceAndNewlines(draft));
  StepList::update(macro.actions, id, [&](Step& step) { step.label = label; });
}

// This flips whatever the macro holds now, so applying it twice to the same copy undoes it.
// `toggleContinueOnError` works the same way.
void toggleEnabled(Macro& macro, const Uuid& id) {
  StepList::update(macro.actions, id, [](Step& step) { step.isEnabled = !step.isEnabled; });
}

void toggleContinueOnError(Macro& macro, const Uuid& id) {
  StepList::update(macro.actions, id, [](Step& step) { step.continueOnError = !step.continueOnError; });
}

// The caller should put the returned text back into the field. A vanished step returns the draft
// untouched, a blank draft brings back the old name, and any other text returns what `renameStep`
// settled on, which need not be the text typed. `step` points into the macro's steps, so don't use
// it after the rename.
std::string commitName(Macro& macro, const Uuid& id, const std::string& draft) {
  const Step* step = StepList::find(macro.actions, id);
  if (step == nullptr) return draft;
  const std::string wanted(text::trimmedSpacesAndTabs(draft));
  if (wanted.empty() || wanted == step->name) return step->name;
  return renameStep(macro, id, wanted);
}

// Each test that fails gives an empty map, meaning no choices to offer: the step must be an If,
// its operator one of the exact ones, and its left side a reference with a known source.
std::map<std::string, std::vector<Choice>> knownValues(const Step& step, const Macro& macro, const Registry& registry) {
  if (step.type != "if") return {};
  const auto op = step.params.find("operator");
  // An If step without a stored operator counts as "equals".
  const std::string opText = op != step.params.end() ? op->second.stringValue() : "equals";
  if (std::find(KnownValues::exact.begin(), KnownValues::exact.end(), opText) == KnownValues::exact.end()) return {};
  const auto left = step.params.find("left");
  const auto source = KnownValues::source(left != step.params.end() ? left->second.stringValue() : "", macro, registry);
  if (!source) return {};
  return {{"right", source->choices}};
}

// Ids are compared as text, so a setting that is not an id simply matches no macro. The result
// points into `macros` and lasts only as long as that vector stays unchanged.
const Macro* runTarget(const Value::Dict& params, const std::vector<Macro>& macros) {
  const auto chosen = params.find("macro");
  if (chosen == params.end()) return nullptr;
  const std::string id = chosen->second.stringValue();
  const auto found = std::find_if(macros.begin(), macros.end(), [&](const Macro& m) { return m.id.string() == id; });
  return found == macros.end() ? nullptr : &*found;
}

// The prefix keeps input names apart from the step's own settings: an input called "macro" is
// stored as "input.macro" and leaves the "macro" key that `runTarget` reads alone. Typed digits
// such as "42" stay text.
void setInput(Value::Dict& params, const std::string& inputName, const std::string& text) {
  const std::string key = "input." + inputName;
  if (text.empty()) {
    params.erase(key);
  } else {
    params.insert_or_assign(key, Value(text));
  }
}

// A default of "Oslo" gives "default: Oslo"; without a default text the field shows "value".
std::string inputPlaceholder(const MacroInput& input) {
  const std::string fallback = input.defaultValue.stringValue();
  return fallback.empty() ? "value" : "default: " + fallback;
}

}  // namespace brindlet::MacroEdits
