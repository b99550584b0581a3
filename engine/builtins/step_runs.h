#pragma once
// The run operations of the flow and variable steps that are not carried out by the engine
// itself: Wait, Calculate, Change Text and Format Date. Their catalogue entries are the flow
// and variable lists; the standard registry pairs each entry with its operation.
#include <asio/awaitable.hpp>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

// The pause a Wait step asks for, in seconds: "seconds" times 3600 for the "unit" "hours", 60
// for "minutes", 1 for anything else. Throws the number accessor's errors, or "Wait must be
// between no time and 24 hours" outside 0 to 86400.
double waitSeconds(const Params& params);
// Sleeps that long on a clock that counts on while the computer is suspended; cancelling the
// run ends it at once with CancelledError. No outputs.
asio::awaitable<Value::Dict> runWait(Params params, ActionContext context);

// "result": the value of "expression".
asio::awaitable<Value::Dict> runCalculate(Params params, ActionContext context);
// "text", "found" and "count" of the change "operation" applied to "text".
asio::awaitable<Value::Dict> runChangeText(Params params, ActionContext context);
// "text": the "date" setting (now when empty) written in "format" (or the custom "pattern").
asio::awaitable<Value::Dict> runFormatDate(Params params, ActionContext context);

}  // namespace brindlet::Builtins
