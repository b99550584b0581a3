/*
 * Builds the catalogue entries for the steps that branch, loop, wait, run timers and call or end
 * macros. flow() returns one shared list, which makeFlow() fills on the first call. Each entry
 * here sets its descriptor alone and leaves the definition's other fields at their defaults. The
 * type ids are written into steps, and the setting and output keys are how settings and references
 * find their values, so changing one of these strings affects macros that already use it, while
 * labels and summaries are only shown.
 */
#include "catalogue/builtins_flow.h"

#include "logic/comparison_op.h"
#include "stores/time_unit.h"

namespace brindlet::Builtins {

namespace {

// Shared by all the entries, because the category text is what groups them in the list.
constexpr const char* flowCategory = "Flow";

// Wait and Start Timer both take their units from here, so they offer the same ones. Their
// defaults, "seconds" and "minutes", are written as plain strings and have to remain values in
// that list.
ParamKind timeUnitKind() { return ParamKind::choice(timeUnitChoices()); }

// The order of the calls is the order of the finished list. Designated initialisers must follow
// the order in which ActionDescriptor declares its fields, or the code doesn't compile; a field
// left out keeps its default, so hasChildren is false unless an entry sets it.
std::vector<ActionDefinition> makeFlow() {
  std::vector<ActionDefinition> flow;
  // The one entry here with hasElse, which gives it an Otherwise branch beside its nested steps.
  // Its settings come from comparisonParams(), so a change to how a comparison is set up belongs
  // there.
  flow.push_back({.descriptor = {
                      .type = "if",
                      .name = "If",
                      .summary = "Run steps only when a comparison is true",
                      .icon = "arrow.triangle.branch",
                      .category = flowCategory,
                      .namePrefix = "if",
                      .params = comparisonParams("{{variable}} or text"),
                      .outputs = {{.key = "result", .label = "Result (true/false)"}},
                      .hasChildren = true,
                      .hasElse = true,
                  }});
  // The key "count" is used twice, once as the setting and once as an output. With the default of
  // 3, index goes 1, 2, 3 while the count output stays 3.
  flow.push_back({.descriptor = {
                      .type = "repeat",
                      .name = "Repeat",
                      .summary = "Run steps a number of times",
                      .icon = "repeat",
                      .category = flowCategory,
                      .namePrefix = "repeat",
                      .params = {{.key = "count", .label = "Times", .kind = ParamKind::number(),
                                  .defaultValue = 3, .phrase = "{} times"}},
                      .outputs = {{.key = "index", .label = "Current repeat (from 1)"},
                                  {.key = "count", .label = "Total repeats"}},
                      .hasChildren = true,
                  }});
  // The multiline setting takes either a reference to a list or plain text with one item per line.
  // For the lines "red" and "blue", the second pass has item "blue", index 2 and count 2.
  flow.push_back({.descriptor = {
                      .type = "forEach",
                      .name = "For Each",
                      .summary = "Run steps once per item in a list (or line of text)",
                      .icon = "list.bullet.indent",
                      .category = flowCategory,
                      .namePrefix = "each",
                      .params = {{.key = "list", .label = "Items", .kind = ParamKind::multiline(),
                                  .placeholder = "{{list}} or one item per line"}},
                      .outputs = {{.key = "item", .label = "Current item"},
                                  {.key = "index", .label = "Position (from 1)"},
                                  {.key = "count", .label = "Number of items"}},
                      .hasChildren = true,
                  }});
  // The length of the pause is the number and the unit taken together, one second by default.
  // There are no outputs, so later steps have nothing to refer to.
  flow.push_back({.descriptor = {
                      .type = "wait",
                      .name = "Wait",
                      .summary = "Pause for a while",
                      .icon = "hourglass",
                      .category = flowCategory,
                      .namePrefix = "wait",
                      .params = {{.key = "seconds", .label = "Wait for", .kind = ParamKind::number(), .defaultValue = 1},
                                 {.key = "unit",
                                  .label = "Unit",
                                  .kind = timeUnitKind(),
                                  .defaultValue = "seconds",
                                  .help = "The macro stays running while it waits. To be told when a longer time "
                                          "is up, and to see it counting down, use Start Timer instead."}},
                  }});
  // The name identifies the timer: starting the same name again restarts it, and a trigger looks
  // for it by that name. The seconds output is in seconds whatever unit was chosen, so the default
  // of 25 minutes gives 1500.
  flow.push_back({.descriptor = {
                      .type = "startTimer",
                      .name = "Start Timer",
                      .summary = "Count down in the background, then start any macro that's waiting for it",
                      .icon = "timer",
                      .category = flowCategory,
                      .namePrefix = "timer",
                      .params = {{.key = "name",
                                  .label = "Timer name",
                                  .kind = ParamKind::text(),
                                  .defaultValue = "Timer",
                                  .placeholder = "Timer",
                                  .help = "What the menu bar shows, and what a \u201CTimer Finishes\u201D trigger "
                                          "looks for. Starting a timer that's already running restarts it.",
                                  .required = true},
                                 {.key = "amount", .label = "For", .kind = ParamKind::number(), .defaultValue = 25,
                                  .required = true},
                                 {.key = "unit", .label = "Unit", .kind = timeUnitKind(), .defaultValue = "minutes"}},
                      .outputs = {{.key = "timer", .label = "The timer's name"},
                                  {.key = "endsAt", .label = "When it will finish"},
                                  {.key = "seconds", .label = "How long it runs for, in seconds"}},
                  }});
  // The default name is the same "Timer" that Start Timer uses, so a pair of steps left at their
  // defaults refers to one timer. Change both defaults together.
  flow.push_back({.descriptor = {
                      .type = "stopTimer",
                      .name = "Stop Timer",
                      .summary = "Stop a running timer early, without triggering anything",
                      .icon = "stop.circle",
                      .category = flowCategory,
                      .namePrefix = "stopTimer",
                      .params = {{.key = "name", .label = "Timer name", .kind = ParamKind::text(),
                                  .defaultValue = "Timer", .placeholder = "Timer", .required = true}},
                      .outputs = {{.key = "wasRunning", .label = "Whether it was running"},
                                  {.key = "secondsLeft", .label = "Seconds it had left"}},
                  }});
  // The macro to call is the sole setting listed; the inputs mentioned in the summary have no
  // entry in params. The result output is the value the called macro hands back through Stop &
  // Return.
  flow.push_back({.descriptor = {
                      .type = "runMacro",
                      .name = "Run Macro",
                      .summary = "Run another macro, passing inputs and getting its result",
                      .icon = "play.rectangle",
                      .category = flowCategory,
                      .namePrefix = "macro",
                      .params = {{.key = "macro", .label = "Macro", .kind = ParamKind::macro(), .required = true}},
                      .outputs = {{.key = "result", .label = "Returned value"}},
                  }});
  // The value isn't required, so a macro can end early without returning anything. The step
  // declares no outputs, as it ends the macro it stands in.
  flow.push_back({.descriptor = {
                      .type = "stop",
                      .name = "Stop & Return",
                      .summary = "End this macro, optionally returning a value to its caller",
                      .icon = "stop.circle",
                      .category = flowCategory,
                      .namePrefix = "stop",
                      .params = {{.key = "value", .label = "Return", .kind = ParamKind::text(),
                                  .placeholder = "Optional"}},
                  }});
  return flow;
}

}  // namespace

const std::vector<ActionDefinition>& flow() {
  // The language guarantees that a local static is initialised once even when several threads make
  // the first call together; the others wait until the list is complete.
  static const std::vector<ActionDefinition> definitions = makeFlow();
  return definitions;
}

}  // namespace brindlet::Builtins
