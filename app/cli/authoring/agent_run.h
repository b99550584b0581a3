#pragma once
// Asking the running application to run one of the person's macros for an agent.
#include <asio/awaitable.hpp>

#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

// Refuses a macro that doesn't allow agents; otherwise asks the application, waiting at most
// `timeout` seconds for its answer. This build has no application to ask, so a macro that
// agents may run is answered with the application's absence.
asio::awaitable<Outcome> runMacro(Macro macro, Value::Dict inputs, double timeout);

}  // namespace brindlet::AuthoringCLI
