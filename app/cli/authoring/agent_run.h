#pragma once
// Asking the running application to run one of the person's macros for an agent, over the
// session bus, and turning its answer into the command's outcome.
#include <memory>
#include <optional>
#include <string>

#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "bus/bus.h"
#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

// The session bus when the application is running on it; nothing otherwise.
asio::awaitable<std::shared_ptr<Bus>> runningApplication();

// Refuses a macro that doesn't allow agents; otherwise, when the application runs, asks it to
// run the macro and waits at most `timeout` seconds for its answer, or until the application
// leaves the bus. Once `cancellation` is cancelled the wait ends and the application is asked to
// stop the run.
asio::awaitable<Outcome> runMacro(Macro macro, Value::Dict inputs, double timeout,
                                  CancellationToken cancellation = {});
// The same over the bus given (none: the application isn't running).
asio::awaitable<Outcome> runMacro(std::shared_ptr<Bus> bus, Macro macro, Value::Dict inputs,
                                  double timeout, CancellationToken cancellation = {});
// Asks the application running on the bus to run the macro the text names (its id, else its
// name), which it looks up in the list it keeps, and waits as runMacro does; nothing when it has
// no such macro.
asio::awaitable<std::optional<Outcome>> runNamed(std::shared_ptr<Bus> bus, std::string idOrName,
                                                 Value::Dict inputs, double timeout);

// The same in the bus's own protocol (wire_signal.h), which loads no bus library: `asked` with
// runNamed's outcome, or, with nothing asked, that the application isn't running or that the
// bus can't be reached so (runNamed then asks through the full client).
struct WireRun {
  enum class Kind { asked, notRunning, unreachable };
  Kind kind;
  std::optional<Outcome> outcome = {};
};
WireRun runNamedOverWire(const std::string& idOrName, const Value::Dict& inputs, double timeout);

}  // namespace brindlet::AuthoringCLI
