// The brindlet executable: decides from the first argument alone which program this process is.
// Only the commands' own code is linked in: the web module and the application's windows are
// loaded when something needs them, so a command starts in a few milliseconds.
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "cli/agent_hook.h"
#include "cli/authoring/authoring_cli.h"
#include "cli/cli.h"
#include "cli/developer_commands.h"
#include "cli/run_action.h"
#include "cli/watch.h"
#include "start/application_start.h"

namespace {

// Runs a command on this thread's event loop until it has ended, and gives its exit status.
int runToEnd(asio::awaitable<int> command) {
  asio::io_context loop;
  int status = 0;
  std::exception_ptr failure;
  asio::co_spawn(loop, std::move(command), [&](std::exception_ptr error, int result) {
    failure = error;
    status = result;
  });
  loop.run();
  if (failure) std::rethrow_exception(failure);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string first = arguments.empty() ? std::string() : arguments.front();
  const std::vector<std::string> rest =
      arguments.empty() ? std::vector<std::string>()
                        : std::vector<std::string>(arguments.begin() + 1, arguments.end());

  if (first == "agent-hook") {
    brindlet::cli::agentHook(rest);
    return 0;
  }
  if (first == "icon") return brindlet::cli::icon(rest);
  if (first == "demo") return brindlet::cli::demo(rest);
  if (first == "snapshot") return brindlet::cli::snapshot(rest);
  if (first == "watch") return brindlet::cli::watch(rest);
  if (first == "run-action") return runToEnd(brindlet::cli::runAction(rest));
  if (brindlet::AuthoringCLI::isCommand(first)) return runToEnd(brindlet::AuthoringCLI::run(arguments));
  if (first == "emit" || first == "validate" || first == "help" || first == "--help" || first == "-h") {
    return brindlet::cli::run(arguments);
  }

  return brindlet::ApplicationStart::run(arguments);
}
