#include "start/detached_start.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "base/unique_fd.h"

namespace brindlet::ApplicationStart {

namespace {

// Between fork and exec only async-signal-safe calls: the caller may run other threads.
[[noreturn]] void becomeProgram(const char* program, char* const* argv, const sigset_t& noSignals, int reportFd) {
  if (::setsid() < 0) ::_exit(1);
  ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing < 0) ::_exit(1);
  for (int stream = 0; stream < 3; ++stream) ::dup2(nothing, stream);
  // Nothing else this process holds goes with the program.
  ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
  ::execv(program, argv);
  const int failure = errno;
  [[maybe_unused]] const ssize_t written = ::write(reportFd, &failure, sizeof failure);
  ::_exit(1);
}

}  // namespace

bool startDetached(const std::vector<std::string>& arguments) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Signals this process blocks are not blocked in the program.
  sigset_t noSignals;
  sigemptyset(&noSignals);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  UniqueFd reading(report[0]);
  UniqueFd writing(report[1]);

  // The middle process exits at once, so the program is nobody's child here.
  const pid_t middle = ::fork();
  if (middle < 0) return false;
  if (middle == 0) {
    const pid_t started = ::fork();
    if (started == 0) becomeProgram(words.front().c_str(), argv.data(), noSignals, writing.get());
    ::_exit(started < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  writing.reset();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  // Nothing comes through the pipe when exec succeeded: it closed with the program's start.
  int failure = 0;
  ssize_t got = 0;
  do {
    got = ::read(reading.get(), &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

}  // namespace brindlet::ApplicationStart
