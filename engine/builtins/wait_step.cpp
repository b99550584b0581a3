/*
 * Describes the wait step and runs it: waitSeconds turns the settings into a checked number of
 * seconds, and runWait sleeps that long and returns no outputs.
 */
#include <chrono>

#include "async/sleep.h"
#include "builtins/flow_and_variable_steps.h"
#include "base/brindlet_error.h"
#include "stores/time_unit.h"

namespace brindlet::Builtins {

double waitSeconds(const Params& params) {
  const std::string unit = params.string("unit");
  // Any unit other than "hours" and "minutes" counts as seconds; 1.5 minutes gives 90.
  const double factor = unit == "hours" ? 3600 : unit == "minutes" ? 60 : 1;
  const double seconds = params.number("seconds") * factor;
  // Checked after the conversion, so the limit is the same in each unit: 25 hours gives 90000 and
  // is refused. NaN fails both comparisons and is refused as well.
  if (!(seconds >= 0 && seconds <= 86400)) throw BrindletError::message("Wait must be between no time and 24 hours");
  return seconds;
}

asio::awaitable<Value::Dict> runWait(Params params, ActionContext context) {
  const std::chrono::duration<double> seconds(waitSeconds(params));
  // At most 86400 seconds get here, far within what 64-bit nanoseconds hold. The cancellation goes
  // along because nothing else here could end a long wait early.
  co_await sleepFor(std::chrono::duration_cast<std::chrono::nanoseconds>(seconds), context.cancellation);
  co_return Value::Dict{};
}

ActionDefinition waitStep() {
  return {.descriptor = {
                      .type = "wait",
                      .name = "Wait",
                      .summary = "Pause for a while",
                      .icon = "hourglass",
                      .category = "Flow",
                      .namePrefix = "wait",
                      .params = {{.key = "seconds", .label = "Wait for", .kind = ParamKind::number(), .defaultValue = 1},
                                 {.key = "unit",
                                  .label = "Unit",
                                  .kind = ParamKind::choice(timeUnitChoices()),
                                  .defaultValue = "seconds",
                                  .help = "The macro stays running while it waits. To be told when a longer time "
                                          "is up, and to see it counting down, use Start Timer instead."}},
                      .risk = ActionRisk::none(),
                  },
          .run = runWait};
}

}  // namespace brindlet::Builtins
