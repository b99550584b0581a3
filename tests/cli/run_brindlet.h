#pragma once
// Runs the built executable as a person or a script would: arguments in, printed text and exit
// status out.
#include <asio/io_context.hpp>
#include <optional>
#include <string>
#include <vector>

#include "process/process_runner.h"
#include "support/run_coroutine.h"

namespace brindlet::testing {

// The executable with `arguments`, and with the extra environment variables ("NAME=value").
inline ProcessResult brindlet(std::vector<std::string> arguments,
                              std::vector<std::string> environment = {}) {
  std::vector<std::string> command = std::move(environment);
  command.push_back(BRINDLET_BINARY_DIR "/app/brindlet");
  command.insert(command.end(), arguments.begin(), arguments.end());
  asio::io_context context;
  return runCoroutine(context, ProcessRunner().run("/usr/bin/env", std::move(command), std::nullopt,
                                                  60, std::nullopt, {}));
}

inline ProcessResult printed(std::string out, std::string err, int status) {
  return {std::move(out), std::move(err), status};
}

}  // namespace brindlet::testing
