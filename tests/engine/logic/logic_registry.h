/*
 * Builds a Registry for tests by taking the shared fixture registry and adding four action types
 * and two triggers. Small builder functions fill in the setting, output and action structs, so
 * that logicRegistry only spells out what differs between entries. The registry is returned by
 * value, so a test can change its copy without touching another test's. Steps and triggers refer
 * to the entries by their type string, such as "pick" or "alarm", and the expected icons and
 * categories in tests come from the strings set here.
 */
#pragma once
// The test catalogue plus the entries the macro logic looks at by type or category: variable
// steps, an If step, a step whose outputs have known values, and triggers with and without an
// icon.
#include "engine/catalogue/fixture_registry.h"
#include "logic/comparison_op.h"

namespace brindlet::testing {

// The settings built here are optional and unconditional: required is false and onlyWhen is empty.
// A test that needs a conditional setting has to change the returned ParamSpec.
inline ParamSpec setting(std::string key, std::string label, ParamKind kind, Value defaultValue) {
  return ParamSpec{.key = std::move(key),
                   .label = std::move(label),
                   .kind = std::move(kind),
                   .defaultValue = std::move(defaultValue),
                   .placeholder = "",
                   .help = "",
                   .required = false,
                   .phrase = "",
                   .onlyWhen = std::nullopt};
}

inline ParamSpec textSetting(std::string key, std::string label, Value defaultValue = "") {
  return setting(std::move(key), std::move(label), ParamKind::text(), std::move(defaultValue));
}

// Each string is copied into the first two fields of its Choice, so stored value and visible label
// are identical. The default is not checked against the list, so the caller must pass one of the
// values.
inline ParamSpec choiceSetting(std::string key, std::vector<std::string> values,
                               std::string defaultValue) {
  std::vector<Choice> choices;
  for (std::string& value : values) choices.push_back({value, value, std::nullopt});
  return setting(std::move(key), "Choice", ParamKind::choice(choices), Value(std::move(defaultValue)));
}

// Leaving values empty declares an output whose possible values are not known in advance.
inline OutputSpec output(std::string key, std::string label,
                         std::optional<OutputValues> values = std::nullopt) {
  OutputSpec output;
  output.key = std::move(key);
  output.label = std::move(label);
  output.values = std::move(values);
  return output;
}

// Only the descriptor is set; the rest of the definition keeps its defaults, so the entry serves
// for lookups rather than for running a step.
inline ActionDefinition flowlessAction(ActionDescriptor descriptor) {
  ActionDefinition definition;
  definition.descriptor = std::move(descriptor);
  return definition;
}

inline Registry logicRegistry() {
  Registry registry = fixtureRegistry();
  ActionDescriptor setVariable;
  setVariable.type = "setVariable";
  setVariable.name = "Set Variable";
  setVariable.icon = "equal.square";
  setVariable.category = "Variables";
  setVariable.namePrefix = "set";
  setVariable.params = {textSetting("name", "Name"), textSetting("value", "Value")};
  setVariable.outputs = {output("value", "Value")};
  registry.add(flowlessAction(setVariable));

  // Copying the descriptor keeps the icon, category, settings and outputs of setVariable; only
  // type, name and name prefix differ. This works because setVariable was passed on as a copy
  // above, not moved.
  ActionDescriptor setGlobal = setVariable;
  setGlobal.type = "setGlobal";
  setGlobal.name = "Set Global Variable";
  setGlobal.namePrefix = "global";
  registry.add(flowlessAction(setGlobal));

  ActionDescriptor ifStep;
  ifStep.type = "if";
  ifStep.name = "If";
  ifStep.icon = "arrow.triangle.branch";
  ifStep.category = "Flow";
  ifStep.namePrefix = "if";
  ifStep.params = comparisonParams("{{variable}} or text");
  ifStep.outputs = {output("result", "Result (true/false)")};
  ifStep.hasChildren = true;
  ifStep.hasElse = true;
  registry.add(flowlessAction(ifStep));

  ActionDescriptor pick;
  pick.type = "pick";
  pick.name = "Pick Colour";
  pick.icon = "paintpalette";
  pick.category = "Testing";
  pick.namePrefix = "pick";
  pick.params = {textSetting("colours", "Colours", "Red, Green"),
                 choiceSetting("mode", {"any", "fast", "slow"}, "any"),
                 textSetting("free", "Free")};
  // The outputs differ in where their values come from: "colour" points at the "colours" setting,
  // whose default is "Red, Green", and "size" has a fixed list. "mode" and "free" carry no values
  // but share their key with a choice setting and a text setting, so those keys must stay in step
  // with params.
  pick.outputs = {output("colour", "Colour (Red)", OutputValues::listIn("colours")),
                  output("mode", "Mode"),
                  output("size", "Size (S)",
                         OutputValues::fixed({{"S", "Small", std::nullopt},
                                              {"M", "Medium", std::nullopt},
                                              {"L", "Large", std::nullopt}})),
                  output("free", "Free text")};
  registry.add(flowlessAction(pick));

  // The icon is left unset on purpose for tests of icon choice, which pass over this trigger.
  TriggerDefinition event;
  event.descriptor.type = "event";
  event.descriptor.name = "Calendar Event";
  event.descriptor.params = {choiceSetting("event", {"any", "started", "ended"}, "any")};
  event.descriptor.outputs = {output("event", "Event (started)"), output("title", "Title (Standup)")};
  event.matches = [](const TriggerConfig&, const Value::Dict&) { return true; };
  registry.add(event);

  TriggerDefinition alarm;
  alarm.descriptor.type = "alarm";
  alarm.descriptor.name = "Alarm";
  alarm.descriptor.icon = "alarm";
  // The keys "event" and "title" also occur on the event trigger, but here "event" has the fixed
  // values rang and started, while the other trigger has a setting with any, started and ended.
  // Only "started" is common to both.
  alarm.descriptor.outputs = {
      output("name", "Alarm name"),
      output("event", "What happened (rang)",
             OutputValues::fixed({{"rang", "Rang", std::nullopt},
                                  {"started", "Started", std::nullopt}})),
      output("title", "Alarm title")};
  alarm.matches = event.matches;
  registry.add(alarm);
  return registry;
}

}  // namespace brindlet::testing
