/*
 * Turns a wait's number and unit into seconds, checks the range and sleeps without blocking the
 * thread.
 */
#include <chrono>

#include "async/sleep.h"
#include "builtins/step_runs.h"
#include "model/brindlet_error.h"

namespace brindlet::Builtins {

double waitSeconds(const Params& params) {
  const std::string unit = params.string("unit");
  const double factor = unit == "hours" ? 3600 : unit == "minutes" ? 60 : 1;
  const double seconds = params.number("seconds") * factor;
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. Both
  // ends are allowed: 24 hours gives exactly 86400.
  if (!(seconds >= 0 && seconds <= 86400)) throw BrindletError::message("Wait must be between no time and 24 hours");
  return seconds;
}

asio::awaitable<Value::Dict> runWait(Params params, ActionContext context) {
  const std::chrono::duration<double> seconds(waitSeconds(params));
  co_await sleepFor(std::chrono::duration_cast<std::chrono::nanoseconds>(seconds), context.cancellation);
  co_return Value::Dict{};
}

}  // namespace brindlet::Builtins
