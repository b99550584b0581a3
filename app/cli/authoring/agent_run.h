#pragma once
// Asking the running application to run one of the person's macros for an agent, over the
// session bus, and turning its answer into the command's outcome.
#include <memory>

#include <asio/awaitable.hpp>

#include "bus/bus.h"
#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

// Refuses a macro that doesn't allow agents; otherwise, when the application runs, asks it to
// run the macro and waits at most `timeout` seconds for its answer.
asio::awaitable<Outcome> runMacro(Macro macro, Value::Dict inputs, double timeout);
// The same over the bus given.
asio::awaitable<Outcome> runMacro(std::shared_ptr<Bus> bus, Macro macro, Value::Dict inputs,
                                  double timeout);

}  // namespace brindlet::AuthoringCLI
