#pragma once
// A process runner that starts nothing: it records each program it is asked to run or launch
// and answers runs with the result the test sets for that program.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "process/process_runner.h"

namespace brindlet::testing {

struct RecordedProcess {
  std::string executable;
  std::vector<std::string> arguments;
  std::optional<std::string> stdin;
  double timeout = 0;
  std::string slot;  // launches only
  friend bool operator==(const RecordedProcess&, const RecordedProcess&) = default;
};

class RecordingProcesses final : public ProcessRunner {
 public:
  asio::awaitable<ProcessResult> run(std::string executable, std::vector<std::string> arguments,
                                     std::optional<std::string> stdin, double timeout,
                                     std::optional<std::string>, CancellationToken, ProcessLimits) override {
    const std::lock_guard lock(mutex);
    runs.push_back({executable, std::move(arguments), std::move(stdin), timeout, {}});
    const auto found = results.find(executable);
    co_return found == results.end() ? ProcessResult{} : found->second;
  }
  void launch(std::string executable, std::vector<std::string> arguments, std::string slot) override {
    const std::lock_guard lock(mutex);
    launches.push_back({std::move(executable), std::move(arguments), std::nullopt, 0, std::move(slot)});
  }

  std::mutex mutex;
  std::map<std::string, ProcessResult> results;
  std::vector<RecordedProcess> runs;
  std::vector<RecordedProcess> launches;
};

}  // namespace brindlet::testing
