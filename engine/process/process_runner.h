#pragma once
// Running an outside program: every action that starts one goes through the ProcessRunner it is
// handed (Services::processes).
// It starts the program by its path, feeds it optional input, collects both of its output
// streams without blocking any thread, enforces a time-out, stops it when the caller's token
// is cancelled, and gives the two texts and the exit status. It does not judge the status.
#include <sys/types.h>

#include <asio/awaitable.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/cancellation.h"

namespace brindlet {

struct ProcessResult {
  std::string stdout;
  std::string stderr;
  // The exit status, or the number of the signal that ended the program.
  std::int32_t exitCode = 0;

  friend bool operator==(const ProcessResult&, const ProcessResult&) = default;
};

// How the runner deals with programs that do not end or write too much.
struct ProcessLimits {
  // How long a program that was asked to stop (SIGTERM) has before it is killed (SIGKILL).
  std::chrono::nanoseconds killGrace = std::chrono::seconds(5);
  // How long output is still read once the program has ended: a program it left running in
  // the background may keep the pipes open.
  std::chrono::nanoseconds drainTime = std::chrono::seconds(2);
  // Output kept per stream; the rest is read and dropped.
  std::size_t maxOutputBytes = std::size_t{64} << 20;
};

// Runs programs as child processes of this one. Tests derive from it to stand in for programs.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs `executable` (a file path, never looked up on a search path) with `arguments` as
  // they are. `stdin`, when given (also empty), is written to its standard input, which is
  // otherwise the null device. `timeout` is in seconds; 0 or less means none.
  // `workingDirectory`, when given and not empty, may start with "~". The program runs in a
  // process group of its own; a time-out or a cancellation asks the whole group to stop and
  // kills it after the grace.
  // Fails with BrindletError "Couldn't start …" or "Timed out after … seconds", or with
  // CancelledError when `token` is cancelled (also before the start: then nothing is started).
  // The awaiting coroutine may run on any executor.
  virtual asio::awaitable<ProcessResult> run(std::string executable, std::vector<std::string> arguments,
                                             std::optional<std::string> stdin, double timeout,
                                             std::optional<std::string> workingDirectory,
                                             CancellationToken token, ProcessLimits limits = {});

  // Starts `executable` with `arguments`, its input and outputs on the null device, in a
  // process group of its own, and returns once it runs: nothing reads it. A program launched
  // earlier under the same non-empty `slot` that still runs is asked to stop first (SIGTERM to
  // its group), so that launching it again restarts it. A launched program is reaped as soon
  // as it ends (no zombie stays behind), also after the runner is gone. Throws BrindletError
  // "Couldn't start …".
  virtual void launch(std::string executable, std::vector<std::string> arguments, std::string slot = {});

 private:
  struct Launched {
    pid_t pid;
    std::string slot;
  };
  // The launched programs not yet reaped, shared with the threads that reap them; a plain
  // mutex, as launches come from any thread. A program is reaped only under the mutex, so the
  // pids listed are never reused while it is held.
  struct LaunchedPrograms {
    std::mutex mutex;
    std::vector<Launched> programs;
  };
  std::shared_ptr<LaunchedPrograms> launched_ = std::make_shared<LaunchedPrograms>();
};

// The text without the line breaks at its end (LF, VT, FF, CR, CR LF, U+0085, U+2028,
// U+2029); other white space stays.
std::string trimmingTrailingNewlines(std::string_view text);
// The same in place.
void trimTrailingNewlines(std::string& text);

}  // namespace brindlet
