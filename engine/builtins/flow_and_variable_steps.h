#pragma once
// The catalogue entries of the flow steps (If, Repeat, For Each, Wait, Start Timer, Stop Timer,
// Run Macro, Stop & Return), of the steps that keep values (Set Variable, Set Global Variable) and
// of those that reshape them (Calculate, Change Text, Format Date), each list in catalogue order,
// built once on first use and shared. The engine carries out all but Wait, Calculate, Change Text
// and Format Date itself; those four are defined here with their run operations.
#include <vector>

#include <asio/awaitable.hpp>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

const std::vector<ActionDefinition>& flow();
const std::vector<ActionDefinition>& variables();
const std::vector<ActionDefinition>& values();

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

// The Wait entry, and the Calculate, Change Text and Format Date entries, with their run
// operations.
ActionDefinition waitStep();
std::vector<ActionDefinition> valueSteps();

}  // namespace brindlet::Builtins
