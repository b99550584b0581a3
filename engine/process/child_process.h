#pragma once
// Starting a program for the process runner: by its path (no search path), in a process group
// of its own, with pipes for its output and optionally its input.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "base/unique_fd.h"

namespace brindlet {

struct ChildProcess {
  pid_t pid = -1;
  // Becomes readable when the program has ended.
  UniqueFd pidfd;
  // The writing end of its standard input, when input is fed to it.
  UniqueFd input;
  UniqueFd output;
  UniqueFd error;
};

// Starts the program; its standard input is a pipe when `feedsInput`, else the null device.
// Throws BrindletError "Couldn't start <executable>: <reason>" when it cannot be started.
ChildProcess startChildProcess(const std::string& executable, const std::vector<std::string>& arguments,
                               bool feedsInput, const std::optional<std::string>& workingDirectory);

// Starts the program with its input and both outputs on the null device; `output` and `error`
// stay closed. Throws as startChildProcess does.
ChildProcess startUnattendedProcess(const std::string& executable, const std::vector<std::string>& arguments);

// A working directory as given, with a leading "~" or "~name" turned into that home folder.
std::string expandingTilde(const std::string& path);

}  // namespace brindlet
