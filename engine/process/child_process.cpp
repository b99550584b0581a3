/*
 * Starts a program through posix_spawn and hands back its pid, a pidfd and this process's ends of
 * the pipes. start() refuses unusable texts, makes the pipes, lists what the child does with its
 * descriptors and folder, sets its group and signals, and then spawns it. Failures on the way
 * travel as a StartFailure, which startOrSayWhy() turns into the error callers see. The caller
 * takes over the pid along with the descriptors and has to reap it.
 */
#include "process/child_process.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// Carries the system's error number out of the preparation to the one place that words it.
struct StartFailure {
  int error;
};

// The posix_spawn functions return their error number and don't report it through errno, so the
// result itself is what gets thrown.
void check(int result) {
  if (result != 0) throw StartFailure{result};
}

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

Pipe makePipe() {
  int fds[2];
  // Close-on-exec keeps the pipe ends out of other programs started meanwhile; a stray writing end
  // would keep the reader from seeing the end of the stream. The copies dup2 makes in the child
  // lack the flag and so outlive the exec.
  if (pipe2(fds, O_CLOEXEC) != 0) throw StartFailure{errno};
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

struct FileActions {
  FileActions() { check(posix_spawn_file_actions_init(&actions)); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  posix_spawn_file_actions_t actions;
};

struct SpawnAttributes {
  SpawnAttributes() { check(posix_spawnattr_init(&attributes)); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  posix_spawnattr_t attributes;
};

std::optional<std::string> homeFolder(const std::string& user) {
  // No name means the current user: a non-empty HOME wins, and the password database is asked only
  // without one.
  if (user.empty()) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
  }
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  const int result = user.empty()
                         ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                         : getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
  // An unknown user is reported as success with a null `found`, so both are tested. A record too
  // large for the buffer also ends up as no home folder.
  if (result != 0 || found == nullptr || entry.pw_dir == nullptr) return std::nullopt;
  return entry.pw_dir;
}

// A relative path is taken from this process's working directory, not the program's.
std::string absolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The system takes paths and arguments up to their first NUL: one holding a NUL would be cut
// short and run as something else, so it is refused.
void checkNoNul(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) throw StartFailure{EINVAL};
}

ChildProcess start(const std::string& executable, const std::vector<std::string>& arguments,
                   bool feedsInput, bool readsOutput, const std::optional<std::string>& workingDirectory) {
  checkNoNul(executable);
  for (const std::string& argument : arguments) checkNoNul(argument);
  if (workingDirectory) checkNoNul(*workingDirectory);

  std::optional<Pipe> output;
  std::optional<Pipe> error;
  if (readsOutput) {
    output = makePipe();
    error = makePipe();
  }
  std::optional<Pipe> input;
  if (feedsInput) input = makePipe();

  FileActions files;
  if (input) {
    check(posix_spawn_file_actions_adddup2(&files.actions, input->read.get(), STDIN_FILENO));
  } else {
    // With the null device a program that reads its input meets the end at once, instead of taking
    // over this process's input.
    check(posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0));
  }
  if (readsOutput) {
    check(posix_spawn_file_actions_adddup2(&files.actions, output->write.get(), STDOUT_FILENO));
    check(posix_spawn_file_actions_adddup2(&files.actions, error->write.get(), STDERR_FILENO));
  } else {
    check(posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0));
    check(posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0));
  }
  // An empty folder counts as none, and the child then stays in this process's working directory.
  if (workingDirectory && !workingDirectory->empty()) {
    check(posix_spawn_file_actions_addchdir_np(&files.actions, expandingTilde(*workingDirectory).c_str()));
  }

  // Its own process group, so that stopping it reaches the programs it starts; no blocked
  // signals; and SIGPIPE back at its default, which this process ignores.
  SpawnAttributes attributes;
  // Each attribute set below takes effect only because its flag is named here.
  check(posix_spawnattr_setflags(&attributes.attributes,
                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
  // Zero makes the child's own pid the group id, which is why kill(-pid) reaches the group.
  check(posix_spawnattr_setpgroup(&attributes.attributes, 0));
  sigset_t signals;
  sigemptyset(&signals);
  // The set must still be empty here. It is reused for the defaults below, and adding SIGPIPE
  // first would block that signal in the child.
  check(posix_spawnattr_setsigmask(&attributes.attributes, &signals));
  sigaddset(&signals, SIGPIPE);
  check(posix_spawnattr_setsigdefault(&attributes.attributes, &signals));

  // The child changes folder before it executes the program, so a relative path would be looked up
  // in the new folder. This string must outlive the spawn, since argv points into it.
  const std::string path = absolutePath(executable);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  check(posix_spawn(&pid, path.c_str(), &files.actions, &attributes.attributes, argv.data(), environ));

  // An ended child keeps its pid until it is reaped, so the pid still names this child even if it
  // ended at once.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    // Saved first, because the calls below may overwrite errno. Without a pidfd the program's end
    // couldn't be watched, so its group is killed and the child reaped before the failure is
    // reported.
    const int reason = errno;
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw StartFailure{reason};
  }
  // Only this process's ends are handed over; the child's ends stay with the locals. Holding on to
  // a writing end of the outputs would keep their readers waiting for an end that never comes.
  return ChildProcess{pid, UniqueFd(pidfd), input ? std::move(input->write) : UniqueFd(),
                      output ? std::move(output->read) : UniqueFd(), error ? std::move(error->read) : UniqueFd()};
}

ChildProcess startOrSayWhy(const std::string& executable, const std::vector<std::string>& arguments,
                           bool feedsInput, bool readsOutput, const std::optional<std::string>& workingDirectory) {
  try {
    return start(executable, arguments, feedsInput, readsOutput, workingDirectory);
  } catch (const StartFailure& failure) {
    // For a missing /bin/nope this reads "Couldn't start /bin/nope: No such file or directory".
    throw BrindletError::message("Couldn't start " + executable + ": " +
                                 std::generic_category().message(failure.error));
  }
}

}  // namespace

std::string expandingTilde(const std::string& path) {
  if (!path.starts_with('~')) return path;
  const auto slash = path.find('/');
  // In "~ann/x" the slash is at 4, so the name is the 3 characters from 1, "ann". Both "~" and
  // "~/x" give an empty name, the current user. Without a known home the path is returned as it
  // came.
  auto home = homeFolder(path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
  if (!home) return path;
  if (slash == std::string::npos) return *home;
  // A home of "/" would otherwise turn "~/x" into "//x".
  if (home->ends_with('/')) home->pop_back();
  return *home + path.substr(slash);
}

ChildProcess startChildProcess(const std::string& executable, const std::vector<std::string>& arguments,
                               bool feedsInput, const std::optional<std::string>& workingDirectory) {
  // Both outputs are pipes, so the caller has to keep reading them: a program that fills one
  // blocks until there is room.
  return startOrSayWhy(executable, arguments, feedsInput, true, workingDirectory);
}

ChildProcess startUnattendedProcess(const std::string& executable, const std::vector<std::string>& arguments) {
  return startOrSayWhy(executable, arguments, false, false, std::nullopt);
}

}  // namespace brindlet
