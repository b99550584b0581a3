#pragma once
// watch: starts the system monitors for a while and prints every trigger event they produce,
// one line each: the type, a space and the payload as JSON. Words switch on the watchers that
// otherwise run only for macros that need them.
#include <string>
#include <vector>

namespace brindlet::cli {

// Takes the arguments after "watch"; runs until the time is up and gives the exit status (0).
int watch(const std::vector<std::string>& arguments);

}  // namespace brindlet::cli
