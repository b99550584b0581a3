/*
 * Turns a manifest's events and actions into trigger and action definitions, and carries out a
 * plugin action when its definition is run. addPlugin builds both sets and puts them in the
 * registry. Each action definition holds a closure that calls runAction, which collects the
 * declared parameters from the step's settings and then goes by command, link, AppleScript or
 * transport. The closures own copies of the manifest and the action, so the caller's manifest need
 * not outlive the registration.
 */
#include "plugins/plugin_catalogue.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "logic/macro_editing.h"
#include "model/template.h"
#include "plugins/plugin_command.h"
#include "plugins/plugin_protocol.h"
#include "text/text.h"

namespace brindlet {

namespace {

// An empty list of values is treated like none, because a fixed set without choices would offer
// nothing to pick. Each value serves as its own label.
OutputSpec outputSpec(const PluginManifest::Output& output) {
  OutputSpec spec{.key = output.key, .label = output.label, .sample = output.sample};
  if (output.values && !output.values->empty()) {
    std::vector<Choice> choices;
    for (const std::string& value : *output.values) choices.push_back({.value = value, .label = value});
    spec.values = OutputValues::fixed(std::move(choices));
  }
  return spec;
}

std::vector<OutputSpec> outputSpecs(const std::vector<PluginManifest::Output>& outputs) {
  std::vector<OutputSpec> specs;
  for (const PluginManifest::Output& output : outputs) specs.push_back(outputSpec(output));
  return specs;
}

// One run of a plugin action, with its own copy of the manifest and the action.
asio::awaitable<Value::Dict> runAction(std::shared_ptr<const PluginManifest> manifest,
                                       std::shared_ptr<const PluginManifest::Action> action,
                                       PluginTransport transport, Params settings,
                                       ActionContext context) {
  // Only the parameters that the manifest declares are copied, so other settings don't reach the
  // plugin. The function's arguments are taken by value and live in the coroutine, which keeps
  // them valid across every suspension.
  Value::Dict params;
  for (const PluginManifest::Param& param : action->params) {
    params.insert_or_assign(param.key, settings.value(param.key));
  }
  // The first way present wins, in the order command, open, applescript. validate() lets a
  // manifest have only one of them, so the order decides nothing for a valid one.
  if (action->command) {
    // Lets a command's words use {{bundle}}. It is set after the declared parameters, so it
    // replaces one of the same name. Without a bundle path or such a parameter, the reference is
    // unresolved and the command fails before it starts.
    if (manifest->bundlePath) params.insert_or_assign("bundle", Value(*manifest->bundlePath));
    co_return co_await PluginCommand::run(context.services->processes, *action->command, std::move(params),
                                          action->timeout, context.cancellation);
  }
  // The action's timeout isn't passed on here: PluginCommand::open has its own limit.
  if (action->open) {
    co_return co_await PluginCommand::open(context.services->processes, *action->open, std::move(params),
                                           context.cancellation);
  }
  if (action->applescript) {
    std::vector<std::string> arguments;
    // The arguments follow the manifest's parameter order, which the dictionary's order need not
    // match. at() can't throw, because the loop at the top has put in every declared key.
    for (const PluginManifest::Param& param : action->params) {
      arguments.push_back(params.at(param.key).stringValue());
    }
    co_return co_await PluginCommand::appleScript(*action->applescript, std::move(arguments),
                                                  action->timeout, context.cancellation);
  }
  co_return co_await transport(*manifest, *action, std::move(params), context.cancellation);
}

// True as soon as one word holds a reference: {"echo", "hi"} takes no values, {"echo", "{{x}}"}
// does.
bool takesValues(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return !Template(word).references().empty(); });
}

}  // namespace

ParamSpec paramSpec(const PluginManifest::Param& param) {
  ParamSpec spec{.key = param.key,
                 .label = param.label,
                 .kind = ParamKind::text(),
                 .placeholder = param.placeholder,
                 .help = param.help,
                 .required = param.required};
  // The default for a parameter whose manifest gives none: empty text, unless the kind below sets
  // 0, false or the first choice.
  Value fallback("");
  if (param.kind == "multiline") {
    spec.kind = ParamKind::multiline();
  } else if (param.kind == "code") {
    spec.kind = ParamKind::code();
  } else if (param.kind == "number") {
    spec.kind = ParamKind::number();
    fallback = Value(0);
  } else if (param.kind == "bool") {
    spec.kind = ParamKind::boolean();
    fallback = Value(false);
  } else if (param.kind == "choice") {
    std::vector<Choice> choices;
    for (const PluginManifest::ChoiceSpec& choice : param.choices) {
      choices.push_back({.value = choice.value, .label = choice.label});
    }
    // Has to come before the choices are moved into the kind on the next line. With no choices the
    // default stays empty text.
    if (!choices.empty()) fallback = Value(choices.front().value);
    spec.kind = ParamKind::choice(std::move(choices));
  } else if (param.kind == "file") {
    spec.kind = ParamKind::file();
  } else if (param.kind == "app") {
    spec.kind = ParamKind::app();
  }
  // A default from the manifest wins over the kind's own, and is passed on as the value it was in
  // the JSON.
  spec.defaultValue = param.defaultValue.value_or(std::move(fallback));
  return spec;
}

std::vector<TriggerDefinition> triggerDefinitions(const PluginManifest& manifest) {
  std::vector<TriggerDefinition> definitions;
  // An event without an icon takes the plugin's, and the plugin's name becomes the category of all
  // its triggers.
  for (const PluginManifest::Event& event : manifest.events) {
    definitions.push_back(
        {.descriptor = {.type = PluginProtocol::triggerType(manifest.id, event.key),
                        .name = event.name,
                        .summary = event.summary,
                        .icon = event.icon.value_or(manifest.icon),
                        .outputs = outputSpecs(event.outputs),
                        .category = manifest.name,
                        .apps = manifest.apps()},
         .matches = [](const TriggerConfig&, const Value::Dict&) { return true; }});
  }
  return definitions;
}

std::vector<ActionDefinition> actionDefinitions(const PluginManifest& manifest,
                                                PluginTransport transport) {
  // One copy of the manifest serves the closures of all its actions. They run long after this
  // function has returned, so they can't hold the reference it was given.
  const auto shared = std::make_shared<const PluginManifest>(manifest);
  std::vector<ActionDefinition> definitions;
  for (const PluginManifest::Action& action : manifest.actions) {
    std::vector<ParamSpec> params;
    for (const PluginManifest::Param& param : action.params) params.push_back(paramSpec(param));
    // The lambda only starts runAction and isn't a coroutine itself. A coroutine lambda would
    // reach its captures through the closure, which might be gone before the run ends; runAction
    // gets its own copies of the pointers and the transport.
    auto run = [shared, action = std::make_shared<const PluginManifest::Action>(action),
                transport](Params settings, ActionContext context) {
      return runAction(shared, action, transport, std::move(settings), std::move(context));
    };
    definitions.push_back(
        {.descriptor = {.type = PluginProtocol::actionType(manifest.id, action.key),
                        .name = action.name,
                        .summary = action.summary,
                        .icon = action.icon.value_or(manifest.icon),
                        .category = manifest.name,
                        .namePrefix = sanitizeName(text::lowercased(manifest.id)),
                        .params = std::move(params),
                        .outputs = outputSpecs(action.outputs),
                        .apps = manifest.apps(),
                        // Manifests state no risk of their own: whatever the plugin does, it
                        // changes something, and a command taking the step's values is code.
                        .risk = {.review = RiskStatement::rule([name = action.name](const Step&) {
                          // The step is ignored, so every step of this action shows the same row,
                          // with the action's name captured by value.
                          return std::optional(
                              RiskRow{"Asks another app's plugin to do something", name, RiskLevel::changes});
                        })}},
         .run = std::move(run),
         .runsCommandWithValues = action.command && takesValues(*action.command)});
  }
  return definitions;
}

// The definitions are temporary vectors that live until their loop ends, so each element can be
// moved into the registry.
void addPlugin(Registry& registry, const PluginManifest& manifest, PluginTransport transport) {
  for (TriggerDefinition& trigger : triggerDefinitions(manifest)) registry.add(std::move(trigger));
  for (ActionDefinition& action : actionDefinitions(manifest, std::move(transport))) {
    registry.add(std::move(action));
  }
}

}  // namespace brindlet
