/*
 * Builds a new registry on each call and returns it by value, so what one test does to its copy
 * doesn't reach another. The added definitions fill in a descriptor and nothing about how the
 * action runs, so they serve checks that read descriptors.
 */
#pragma once
// The catalogue the authoring tests check drafts against: the built-in one, plus an action that
// asks a question, one with a fixed set of outputs, and a notification that can run a macro.
#include "builtins/standard_registry.h"
#include "catalogue/registry.h"

namespace brindlet::testing {

inline Registry authoringRegistry() {
  Registry registry = Builtins::standardRegistry();
  // The prompt is required while the app is optional. The outputs give other steps something to
  // refer to, such as {{Ask.text}} for a step named Ask.
  registry.add(ActionDefinition{
      .descriptor = {.type = "ask",
                     .name = "Ask for Text",
                     .summary = "Asks a question",
                     .category = "Dialogs",
                     .namePrefix = "ask",
                     .params = {{.key = "prompt", .label = "Question", .kind = ParamKind::text(), .required = true},
                                {.key = "app", .label = "App", .kind = ParamKind::app()}},
                     .outputs = {{.key = "text", .label = "Answer"}, {.key = "button", .label = "Button"}}}});
  // Has no settings on purpose: a draft that gives it one is told that it has none at all.
  registry.add(ActionDefinition{
      .descriptor = {.type = "choose",
                     .name = "Choose a Colour",
                     .summary = "Picks a colour",
                     .namePrefix = "choose",
                     .outputs = {{.key = "colour",
                                  .label = "Colour",
                                  .values = OutputValues::fixed({{"red", "Red"}, {"green", "Green"}})}}}});
  // The link and the macro each apply to one value of onClick. The default counts when onClick is
  // left out: a draft that sets only a link is then told that it isn't used when onClick is
  // "nothing".
  registry.add(ActionDefinition{
      .descriptor = {.type = "notification",
                     .name = "Notify",
                     .summary = "Shows a notification",
                     .namePrefix = "notify",
                     .params = {{.key = "title", .label = "Title", .kind = ParamKind::text()},
                                {.key = "onClick",
                                 .label = "When clicked",
                                 .kind = ParamKind::choice({{"nothing", "Nothing"}, {"open", "Open a link"},
                                                            {"macro", "Run a macro"}}),
                                 .defaultValue = "nothing"},
                                {.key = "link", .label = "Link", .kind = ParamKind::text(),
                                 .onlyWhen = ParamSpec::OnlyWhen{.key = "onClick", .values = {"open"}}},
                                {.key = "runMacro", .label = "Macro", .kind = ParamKind::macro(),
                                 .onlyWhen = ParamSpec::OnlyWhen{.key = "onClick", .values = {"macro"}}}}}});
  return registry;
}

}  // namespace brindlet::testing
