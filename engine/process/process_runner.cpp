#include "process/process_runner.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "async/task.h"
#include "base/brindlet_error.h"
#include "process/child_process.h"
#include "text/text.h"

namespace brindlet {

namespace {

using Strand = asio::strand<asio::any_io_executor>;
constexpr auto asTuple = asio::experimental::as_tuple(asio::use_awaitable);

// A program writing into a pipe nobody reads any more must get an error, not end this
// process.
void ignoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
  });
}

std::chrono::nanoseconds fromSeconds(double seconds) {
  constexpr double longest = 1e9;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(std::min(seconds, longest)));
}

struct OutputStream {
  asio::posix::stream_descriptor descriptor;
  std::string bytes;
};

// One started program and what watches it. Touched only on its strand, except that the
// destructor kills and reaps a program whose run was abandoned before it ended.
struct RunningProcess : std::enable_shared_from_this<RunningProcess> {
  RunningProcess(const Strand& strand, ChildProcess child, ProcessLimits limits)
      : strand(strand),
        pid(child.pid),
        exit(strand, child.pidfd.release()),
        input(strand),
        output{asio::posix::stream_descriptor(strand, child.output.release()), {}},
        error{asio::posix::stream_descriptor(strand, child.error.release()), {}},
        timeoutTimer(strand),
        graceTimer(strand),
        drainTimer(strand),
        limits(limits) {
    if (child.input.isOpen()) input.assign(child.input.release());
  }

  ~RunningProcess() {
    if (reaped) return;
    kill(-pid, SIGKILL);
    reap();
  }

  // The status of the ended program without reaping it: until it is reaped its process
  // group id cannot be taken by another process, so the group can still be signalled safely.
  // `waitForIt`: wait until it can be read (for a program known to have ended).
  std::optional<int> endedStatus(bool waitForIt = false) const {
    siginfo_t info{};
    int result;
    do {
      result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (waitForIt ? 0 : WNOHANG));
    } while (result != 0 && errno == EINTR);
    // Someone else reaped it (ECHILD): it ended, with a status nobody can tell any more.
    if (result != 0) return -1;
    if (info.si_pid == 0) return std::nullopt;
    // The exit status, or the number of the signal that ended it.
    return info.si_status;
  }

  // Asks the whole group to stop, and kills it when it has not ended after the grace.
  void stop() {
    if (finished || stopRequested) return;
    stopRequested = true;
    kill(-pid, SIGTERM);
    graceTimer.expires_after(limits.killGrace);
    graceTimer.async_wait([self = shared_from_this()](std::error_code e) {
      if (!e && !self->finished) kill(-self->pid, SIGKILL);
    });
  }

  void timeOut() {
    if (finished || exited || endedStatus()) return;
    timedOut = true;
    stop();
  }

  void stopReading() {
    std::error_code ignored;
    output.descriptor.close(ignored);
    error.descriptor.close(ignored);
  }

  void finish() {
    finished = true;
    timeoutTimer.cancel();
    graceTimer.cancel();
    drainTimer.cancel();
    std::error_code ignored;
    input.close(ignored);
    stopReading();
    // What is left of a program that was asked to stop goes now.
    if (stopRequested) kill(-pid, SIGKILL);
    reap();
  }

  void reap() {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped = true;
  }

  Strand strand;
  pid_t pid;
  asio::posix::stream_descriptor exit;
  asio::posix::stream_descriptor input;
  OutputStream output;
  OutputStream error;
  asio::steady_timer timeoutTimer;
  asio::steady_timer graceTimer;
  asio::steady_timer drainTimer;
  ProcessLimits limits;
  bool exited = false;
  bool stopRequested = false;
  bool timedOut = false;
  bool finished = false;
  bool reaped = false;
};

// Reads one stream to its end (or until it is closed), keeping at most the limit.
asio::awaitable<void> collectOutput(std::shared_ptr<RunningProcess> run, OutputStream* stream) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    auto [error, count] = co_await stream->descriptor.async_read_some(asio::buffer(buffer), asTuple);
    const std::size_t room = run->limits.maxOutputBytes - std::min(run->limits.maxOutputBytes, stream->bytes.size());
    stream->bytes.append(buffer.data(), std::min(count, room));
    if (error) co_return;
  }
}

// Writes the input and closes the pipe so that the program sees its end; failures (the
// program does not read it all) are ignored.
asio::awaitable<void> feed(std::shared_ptr<RunningProcess> run, std::string text) {
  co_await asio::async_write(run->input, asio::buffer(text), asTuple);
  std::error_code ignored;
  run->input.close(ignored);
}

asio::awaitable<int> exitStatus(std::shared_ptr<RunningProcess> run) {
  auto [error] = co_await run->exit.async_wait(asio::posix::stream_descriptor::wait_read, asTuple);
  if (error) throw std::system_error(error);
  // The descriptor may turn readable a moment before the ended program can be waited for:
  // asking without waiting then would read a successful program as a failed one.
  co_return run->endedStatus(true).value_or(-1);
}

// The length of the text without the line breaks at its end.
std::size_t lengthWithoutTrailingNewlines(std::string_view text) {
  for (;;) {
    if (!text.empty() && text.back() >= '\n' && text.back() <= '\r') {
      text.remove_suffix(1);
    } else if (text.ends_with("\u0085")) {
      text.remove_suffix(2);
    } else if (text.ends_with("\u2028") || text.ends_with("\u2029")) {
      text.remove_suffix(3);
    } else {
      return text.size();
    }
  }
}

// The bytes as text: valid UTF-8 as it is, else with each invalid sequence replaced by U+FFFD
// and no longer than the limit. The bytes are let go of at once.
std::string outputText(std::string bytes, std::size_t limit) {
  if (text::isValidUtf8(bytes)) return bytes;
  return text::sanitizedUtf8(bytes, limit);
}

asio::awaitable<ProcessResult> supervise(std::shared_ptr<RunningProcess> run, std::optional<std::string> input,
                                         double timeout, CancellationToken token) {
  auto output = spawn(run->strand, [run](CancellationToken) { return collectOutput(run, &run->output); });
  auto error = spawn(run->strand, [run](CancellationToken) { return collectOutput(run, &run->error); });
  std::optional<Task<void>> writer;
  if (input) {
    writer = spawn(run->strand, [run, text = std::move(*input)](CancellationToken) mutable {
      return feed(run, std::move(text));
    });
  }
  if (timeout > 0) {
    run->timeoutTimer.expires_after(fromSeconds(timeout));
    run->timeoutTimer.async_wait([run](std::error_code e) {
      if (!e) run->timeOut();
    });
  }
  auto stopWhenCancelled = token.onCancel([run] { asio::post(run->strand, [run] { run->stop(); }); });

  const int status = co_await exitStatus(run);
  run->exited = true;
  run->timeoutTimer.cancel();
  // Whatever keeps the pipes open after the program has ended gets a little time, not more.
  run->drainTimer.expires_after(run->limits.drainTime);
  run->drainTimer.async_wait([run](std::error_code e) {
    if (!e) run->stopReading();
  });
  co_await output.wait();
  co_await error.wait();
  run->finish();
  if (writer) co_await writer->wait();

  token.checkCancelled();
  if (run->timedOut) {
    throw BrindletError::message("Timed out after " + text::formatNumber(timeout) + " seconds");
  }
  ProcessResult result;
  result.stdout = outputText(std::move(run->output.bytes), run->limits.maxOutputBytes);
  result.stderr = outputText(std::move(run->error.bytes), run->limits.maxOutputBytes);
  result.exitCode = status;
  co_return result;
}

}  // namespace

asio::awaitable<ProcessResult> ProcessRunner::run(std::string executable, std::vector<std::string> arguments,
                                                  std::optional<std::string> stdin, double timeout,
                                                  std::optional<std::string> workingDirectory,
                                                  CancellationToken token, ProcessLimits limits) {
  token.checkCancelled();
  ignoreBrokenPipes();
  const auto executor = co_await asio::this_coro::executor;
  const Strand strand(executor);
  auto run = std::make_shared<RunningProcess>(
      strand, startChildProcess(executable, arguments, stdin.has_value(), workingDirectory), limits);
  co_return co_await asio::co_spawn(strand, supervise(std::move(run), std::move(stdin), timeout, std::move(token)),
                                    asio::use_awaitable);
}

void ProcessRunner::launch(std::string executable, std::vector<std::string> arguments, std::string slot) {
  ignoreBrokenPipes();
  const std::lock_guard lock(launched_->mutex);
  if (!slot.empty()) {
    for (const Launched& program : launched_->programs) {
      if (program.slot == slot) kill(-program.pid, SIGTERM);
    }
  }
  ChildProcess child = startUnattendedProcess(executable, arguments);
  const pid_t pid = child.pid;
  launched_->programs.push_back(Launched{pid, std::move(slot)});
  // Waits for the end without reaping, then reaps under the mutex and forgets the program.
  std::thread([launched = launched_, pid] {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    const std::lock_guard reaping(launched->mutex);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::erase_if(launched->programs, [pid](const Launched& program) { return program.pid == pid; });
  }).detach();
}

std::string trimmingTrailingNewlines(std::string_view text) {
  return std::string(text.substr(0, lengthWithoutTrailingNewlines(text)));
}

void trimTrailingNewlines(std::string& text) { text.resize(lengthWithoutTrailingNewlines(text)); }

}  // namespace brindlet
