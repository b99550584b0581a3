/*
 * Resolves references to outputs into lists of choices and builds the If step helpers on top.
 * source() parses a text and hands it to triggerSource() or stepSource(), which look up the
 * output's description in the registry and ask values() for its choices. sources() writes a
 * reference per output and sends it down that same path; problem() does so with an If step's left
 * side, and ifs() starts from a finished Source. An empty optional means that nothing can be said
 * about the values, so callers stay silent. followingRenames() stands apart: it compares two
 * states of a macro and needs step ids that survive the edit.
 */
#include "logic/known_values.h"

#include <algorithm>
#include <map>
#include <utility>

#include "logic/macro_editing.h"
#include "logic/step_list.h"
#include "model/template.h"
#include "text/text.h"
#include "model/reference_roots.h"

namespace brindlet::KnownValues {

namespace {

// The setting's text: the parameter, else the default of the first setting with the key.
std::optional<std::string> settingText(std::string_view key, const Value::Dict& params,
                                       const std::vector<ParamSpec>& paramSpecs) {
  // A parameter that is present wins even when its text is empty; the default counts only when the
  // key is absent.
  if (const auto found = params.find(std::string(key)); found != params.end()) {
    return found->second.stringValue();
  }
  for (const ParamSpec& param : paramSpecs) {
    if (param.key == key) return param.defaultValue.stringValue();
  }
  return std::nullopt;
}

// Items at every ",", trimmed of blanks and tabs; empty items keep their places.
std::vector<std::string> itemsInPlace(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // "<=" allows a last round at the very end of the text, so "a," gives "a" and "", and an empty
  // text gives one empty item. followingRenames() compares items by position and needs those
  // places kept.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    items.emplace_back(text::trimmedSpacesAndTabs(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return items;
}

const OutputSpec* outputWithKey(const std::vector<OutputSpec>& outputs, std::string_view key) {
  for (const OutputSpec& output : outputs) {
    if (output.key == key) return &output;
  }
  return nullptr;
}

std::string referenceText(std::string_view owner, std::string_view key) {
  return "{{" + std::string(owner) + "." + std::string(key) + "}}";
}

// Joins the choices of the macro's triggers that have an output with this key, in trigger order.
// Triggers the registry does not know, or that lack the output, are passed over.
std::optional<Source> triggerSource(const std::string& key, const Macro& macro,
                                    const Registry& registry) {
  std::vector<Choice> gathered;
  const OutputSpec* firstOutput = nullptr;
  for (const TriggerConfig& trigger : macro.triggers) {
    const TriggerDefinition* definition = registry.trigger(trigger.type);
    if (!definition) continue;
    const OutputSpec* output = outputWithKey(definition->descriptor.outputs, key);
    if (!output) continue;
    const auto choices = values(*output, trigger.params, definition->descriptor.params);
    // One trigger with open values makes the whole answer open, because a partial list would
    // wrongly rule out values.
    if (!choices) return std::nullopt;
    for (const Choice& choice : *choices) {
      // Choices count as the same when their values are equal; the first trigger's choice is the
      // one kept.
      const bool known = std::any_of(gathered.begin(), gathered.end(),
                                     [&](const Choice& c) { return c.value == choice.value; });
      if (!known) gathered.push_back(choice);
    }
    if (!firstOutput) firstOutput = output;
  }
  if (!firstOutput || gathered.empty()) return std::nullopt;
  std::string owner = "the triggers";
  // This counts the macro's triggers, not the ones that contributed: with two triggers of which
  // one has the output, the owner is still "the triggers".
  if (macro.triggers.size() == 1) {
    const TriggerDefinition* only = registry.trigger(macro.triggers.front().type);
    owner = only ? only->descriptor.name : "the trigger";
  }
  return Source{referenceText(ReferenceRoots::trigger, key), owner, firstOutput->name(), std::move(gathered),
                std::nullopt};
}

std::optional<Source> stepSource(const std::string& owner, const std::string& key,
                                 const Macro& macro, const Registry& registry) {
  // Flattening lets a reference reach steps nested in branches too; the first step with the name
  // is used.
  const std::vector<Step> steps = StepList::flattened(macro.actions);
  const auto step = std::find_if(steps.begin(), steps.end(),
                                 [&](const Step& s) { return s.name == owner; });
  if (step == steps.end()) return std::nullopt;
  const ActionDefinition* action = registry.action(step->type);
  if (!action) return std::nullopt;
  const OutputSpec* output = outputWithKey(action->descriptor.outputs, key);
  if (!output) return std::nullopt;
  auto choices = values(*output, step->params, action->descriptor.params);
  if (!choices) return std::nullopt;
  return Source{referenceText(owner, key), step->title(action->descriptor.name), output->name(),
                std::move(*choices), step->id};
}

}  // namespace

// Tries three origins in turn: the output's fixed choices, the items of the list setting it names,
// and, when the output describes no values, a choice setting with the output's own key.
std::optional<std::vector<Choice>> values(const OutputSpec& output, const Value::Dict& params,
                                          const std::vector<ParamSpec>& paramSpecs) {
  if (output.values) {
    if (const auto* fixed = output.values->choices()) return *fixed;
    // An output's values are either fixed choices or the key of a list setting; listKey() is
    // dereferenced unchecked on that ground.
    const auto text = settingText(*output.values->listKey(), params, paramSpecs);
    // A list containing a reference is only settled when the macro runs, so its items can't be
    // known here.
    if (!text || text->find("{{") != std::string::npos) return std::nullopt;
    std::vector<Choice> choices;
    for (std::string& item : list(*text)) choices.push_back({item, item, std::nullopt});
    if (choices.empty()) return std::nullopt;
    return choices;
  }
  const auto param = std::find_if(paramSpecs.begin(), paramSpecs.end(),
                                 [&](const ParamSpec& s) { return s.key == output.key; });
  if (param == paramSpecs.end() || param->kind.kindCase() != ParamKind::Case::choice) return std::nullopt;
  std::vector<Choice> choices;
  for (const Choice& choice : param->kind.choices()) {
    // "any" is a setting, not a value the output takes. With "any" chosen, the loop below finds no
    // match and all the other choices are returned.
    if (choice.value != "any") choices.push_back(choice);
  }
  if (const auto chosen = settingText(output.key, params, paramSpecs)) {
    for (const Choice& choice : choices) {
      // A definite setting leaves one possible value. sources() then drops the output, while
      // problem() can still use it.
      if (choice.value == *chosen) return std::vector<Choice>{choice};
    }
  }
  if (choices.empty()) return std::nullopt;
  return choices;
}

std::vector<std::string> list(std::string_view text) {
  std::vector<std::string> items = itemsInPlace(text);
  std::erase_if(items, [](const std::string& item) { return item.empty(); });
  return items;
}

std::optional<Source> source(std::string_view text, const Macro& macro, const Registry& registry) {
  const auto pieces = Template::pieces(text::trimmedSpacesAndTabs(text));
  // Text around the reference would add a piece, and a plain text has no path, so either ends
  // here, as does a path of one part or of three.
  if (pieces.size() != 1 || !pieces.front().second || pieces.front().second->size() != 2) {
    return std::nullopt;
  }
  const Template::Path& path = *pieces.front().second;
  if (path[0] == ReferenceRoots::trigger) return triggerSource(path[1], macro, registry);
  return stepSource(path[0], path[1], macro, registry);
}

// Collects each output key once, in catalogue order, since several triggers may share a key, then
// resolves every key as a written reference. A step is therefore found by its name in the macro,
// not through the pointer.
std::vector<Source> sources(const Step* from, const Macro& macro, const Registry& registry) {
  std::vector<std::string> keys;
  std::string owner;
  const auto addKeys = [&](const std::vector<OutputSpec>& outputs) {
    for (const OutputSpec& output : outputs) {
      if (std::find(keys.begin(), keys.end(), output.key) == keys.end()) keys.push_back(output.key);
    }
  };
  if (from) {
    owner = from->name;
    if (const ActionDefinition* action = registry.action(from->type)) {
      addKeys(action->descriptor.outputs);
    }
  } else {
    owner = ReferenceRoots::trigger;
    for (const TriggerConfig& trigger : macro.triggers) {
      if (const TriggerDefinition* definition = registry.trigger(trigger.type)) {
        addKeys(definition->descriptor.outputs);
      }
    }
  }
  std::vector<Source> out;
  for (const std::string& key : keys) {
    auto found = source(referenceText(owner, key), macro, registry);
    // With a single possible value there is nothing to tell apart, so such outputs are left out.
    if (found && found->choices.size() >= 2) out.push_back(std::move(*found));
  }
  return out;
}

std::optional<std::string> problem(const Value::Dict& ifParams, const Macro& macro,
                                   const Registry& registry) {
  const auto op = ifParams.find("operator");
  // An If step without an operator entry is treated as testing for equality.
  const std::string operation = op == ifParams.end() ? "equals" : op->second.stringValue();
  if (std::find(exact.begin(), exact.end(), operation) == exact.end()) return std::nullopt;
  const std::string right = entryText(ifParams, "right");
  // An empty right side is not filled in yet, and one with a reference has no fixed text to
  // compare.
  if (right.empty() || right.find("{{") != std::string::npos) return std::nullopt;
  const auto known = source(entryText(ifParams, "left"), macro, registry);
  if (!known) return std::nullopt;
  std::string values;
  // With choices red and blue, "red" on the right returns nothing; "green" matches neither, so the
  // loop ends with "red, blue" for the sentence. An "equals" test is then never true and a
  // "notEquals" test always true.
  for (const Choice& choice : known->choices) {
    if (choice.value == right) return std::nullopt;
    if (!values.empty()) values += ", ";
    values += choice.value;
  }
  return known->owner + "'s \u201C" + known->output + "\u201D is always one of " + values +
         ", never \u201C" + right + "\u201D, so this is " +
         (operation == "equals" ? "never true" : "always true");
}

std::vector<Step> ifs(const Source& source, const Macro& macro, const Registry& registry) {
  // Checked first so that addStep() below is sure to return a step, which is dereferenced without
  // a test.
  if (!registry.action("if")) return {};
  // The new steps go into a copy, so each fresh name also avoids those given to the earlier ones
  // while the caller's macro stays as it is.
  Macro scratch = macro;
  std::vector<Step> out;
  for (const Choice& choice : source.choices) {
    auto step = addStep(scratch, "if", registry);
    step->params.insert_or_assign("left", Value(source.reference));
    step->params.insert_or_assign("operator", Value("equals"));
    step->params.insert_or_assign("right", Value(choice.value));
    // addStep() without a parent appends to the top level, so back() is the step just made; this
    // gives it the filled-in settings as well.
    scratch.actions.back() = *step;
    out.push_back(std::move(*step));
  }
  return out;
}

// Pairs steps of both states by id, records which list items changed their text, then rewrites the
// right side of the If steps that compare against an old item. A list edited from "red, blue" to
// "red, navy" turns a right side of "blue" into "navy".
Macro followingRenames(const Macro& from, Macro to, const Registry& registry) {
  // The steps before and after, by pointer: an edit compares them without copying either macro.
  std::map<Uuid, const Step*> stored;
  StepList::visit(from.actions, [&](const Step& step) { stored.try_emplace(step.id, &step); });

  // Under each output's reference: each old item and its new text.
  // Texts match under canonical equivalence, as the If step compares them.
  std::map<std::string, std::map<std::string, std::string, text::CanonicalLess>, text::CanonicalLess> renames;
  std::vector<const Step*> edited;
  StepList::visit(to.actions, [&](const Step& step) { edited.push_back(&step); });
  for (const Step* changed : edited) {
    const Step& step = *changed;
    const auto old = stored.find(step.id);
    if (old == stored.end() || sameParams(old->second->params, step.params)) continue;
    const ActionDefinition* action = registry.action(step.type);
    if (!action) continue;
    const auto& paramSpecs = action->descriptor.params;
    for (const OutputSpec& output : action->descriptor.outputs) {
      // Only outputs whose values come from a list setting can have renamed items.
      if (!output.values || !output.values->isListIn()) continue;
      const std::string& key = *output.values->listKey();
      const auto before = itemsInPlace(settingText(key, old->second->params, paramSpecs).value_or(""));
      const auto after = itemsInPlace(settingText(key, step.params, paramSpecs).value_or(""));
      // Items are paired by position, which means something only while their number is unchanged;
      // adding or removing one renames nothing.
      if (before.size() != after.size()) continue;
      for (std::size_t i = 0; i < before.size(); ++i) {
        // A place that was or becomes empty is an item added or cleared, not a renamed one.
        if (!text::canonicallyEqual(before[i], after[i]) && !before[i].empty() && !after[i].empty()) {
          // The reference uses the step's name after the edit, because the If steps searched below
          // belong to the edited macro.
          renames[referenceText(step.name, output.key)][before[i]] = after[i];
        }
      }
    }
  }
  if (renames.empty()) return to;

  // The changes go into a second copy because edited still points at the steps inside to.
  Macro result = to;
  for (const Step* ifStep : edited) {
    const Step& step = *ifStep;
    if (step.type != "if") continue;
    const auto record = renames.find(std::string(text::trimmedSpacesAndTabs(entryText(step.params, "left"))));
    const auto right = step.params.find("right");
    if (record == renames.end() || right == step.params.end()) continue;
    const auto renamed = record->second.find(right->second.stringValue());
    if (renamed == record->second.end()) continue;
    StepList::update(result.actions, step.id, [&](Step& target) {
      target.params.insert_or_assign("right", Value(renamed->second));
    });
  }
  return result;
}

}  // namespace brindlet::KnownValues
