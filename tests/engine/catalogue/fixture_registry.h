/*
 * Builds a registry of small definitions whose results depend only on their settings, the step's
 * context or the event's payload. Each function returns a complete definition by value, and
 * fixtureRegistry adds them all to a new Registry, so tests can take a single definition or the
 * whole set without sharing state.
 */
#pragma once
// A small catalogue for tests: two actions that run, one flow action the engine would carry out
// itself, one trigger and one condition. Reuse it wherever a test needs a registry.
#include <asio/awaitable.hpp>

#include "catalogue/registry.h"
#include "base/brindlet_error.h"

namespace brindlet::testing {

// "echo": hands on its text and what it was told about the step.
inline ActionDefinition echoAction() {
  // The params show two styles: text is required and has no default, while times has a default and
  // a phrase with a slot for its value. Only text and the names from the context reach the
  // outputs; times doesn't change them.
  return ActionDefinition{
      .descriptor =
          {
              .type = "echo",
              .name = "Echo",
              .summary = "Hand the text on",
              .icon = "text.bubble",
              .category = "Testing",
              .namePrefix = "echo",
              .params = {{.key = "text", .label = "Text", .kind = ParamKind::text(), .required = true},
                         {.key = "times",
                          .label = "Times",
                          .kind = ParamKind::number(),
                          .defaultValue = 1,
                          .phrase = "{} times"}},
              .outputs = {{.key = "text", .label = "Text (hello)"},
                          {.key = "step", .label = "Step name"},
                          {.key = "macro", .label = "Macro name"}},
              .readOnly = true,
          },
      .run = [](Params params, ActionContext context) -> asio::awaitable<Value::Dict> {
        // Both arguments are taken by value and so live in the coroutine's own frame; references
        // could dangle once the caller's temporaries are gone and the coroutine resumes.
        co_return Value::Dict{
            {"text", params.string("text")}, {"step", context.stepName}, {"macro", context.macroName}};
      }};
}

// "fail": fails with its message.
inline ActionDefinition failAction() {
  // Useful for testing what happens after a step fails, since the error's text is whatever the
  // message setting holds.
  return ActionDefinition{
      .descriptor = {.type = "fail",
                     .name = "Fail",
                     .summary = "Stop with a message",
                     .icon = "xmark.octagon",
                     .category = "Testing",
                     .namePrefix = "fail",
                     .params = {{.key = "message", .label = "Message", .kind = ParamKind::text()}}},
      .run = [](Params params, ActionContext) -> asio::awaitable<Value::Dict> {
        // The co_return after the throw is never reached, but it is what makes this lambda a
        // coroutine. Without it the throw would happen in the call itself, before there was
        // anything to await.
        throw BrindletError::message(params.requiredString("message"));
        co_return Value::Dict{};
      }};
}

// "group": holds steps in both branches and has no run operation.
inline ActionDefinition groupAction() {
  // run is left unset, so whoever walks the steps must check for children before trying to call
  // it. The limit setting applies only while mode is any; with the default, all, it is out of
  // play, which gives tests a conditional setting to work with.
  return ActionDefinition{.descriptor = {
                              .type = "group",
                              .name = "Group",
                              .summary = "Run nested steps",
                              .icon = "square.stack",
                              .category = "Flow",
                              .namePrefix = "group",
                              .params = {{.key = "mode",
                                          .label = "Mode",
                                          .kind = ParamKind::choice({{.value = "all", .label = "All"},
                                                                     {.value = "any", .label = "Any"}}),
                                          .defaultValue = "all"},
                                         {.key = "limit",
                                          .label = "Limit",
                                          .kind = ParamKind::number(),
                                          .defaultValue = 2,
                                          .onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"any"}}}},
                              .hasChildren = true,
                              .hasElse = true,
                          }};
}

// "ping": fires when its "name" setting is empty or equals the event's "name".
inline TriggerDefinition pingTrigger() {
  return TriggerDefinition{
      .descriptor = {.type = "ping",
                     .name = "Ping",
                     .summary = "When a ping arrives",
                     .icon = "dot.radiowaves.left.and.right",
                     .params = {{.key = "name", .label = "Name", .kind = ParamKind::text()}},
                     .outputs = {{.key = "name", .label = "Name (lobby)"}},
                     .category = "Testing"},
      .matches = [](const TriggerConfig& config, const Value::Dict& payload) {
        // This Params is made from the settings alone, without the descriptor's params. The result
        // is a copy, so it stays valid for the comparison below.
        const std::string wanted = Params(config.params).string("name");
        auto name = payload.find("name");
        // The empty test comes first, so a trigger without a name fires even for a payload that
        // has none. The end() test must precede the use of name->second: with the setting lobby,
        // an empty payload gives false, and a payload naming lobby gives true.
        return wanted.empty() || (name != payload.end() && name->second.stringValue() == wanted);
      }};
}

// "flag": holds when its "value" setting is true.
inline ConditionDefinition flagCondition() {
  // The answer is the setting itself, so a test decides which branch is taken by what it puts in
  // value. The default of false can apply only where Params is built with the descriptor's params.
  return ConditionDefinition{
      .descriptor = {.type = "flag",
                     .name = "Flag",
                     .summary = "Whether the flag is up",
                     .icon = "flag",
                     .params = {{.key = "value",
                                 .label = "Value",
                                 .kind = ParamKind::boolean(),
                                 .defaultValue = false}}},
      .evaluate = [](Params params) -> asio::awaitable<bool> { co_return params.boolean("value"); }};
}

// Returns a fresh registry on each call, so what one test adds to its own can't be seen by
// another. A definition added here becomes visible to every test that uses the fixture, including
// those that compare whole lists.
inline Registry fixtureRegistry() {
  Registry registry;
  registry.add(echoAction());
  registry.add(failAction());
  registry.add(groupAction());
  registry.add(pingTrigger());
  registry.add(flagCondition());
  return registry;
}

}  // namespace brindlet::testing
