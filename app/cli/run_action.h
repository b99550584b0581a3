#pragma once
// run-action: carries out one action of the catalogue by itself, outside any macro, with its
// settings given as key=value pairs, and prints what it returned as one line of JSON.
#include <asio/awaitable.hpp>
#include <string>
#include <vector>

namespace brindlet::cli {

// Takes the arguments after "run-action": the action's type, then key=value pairs. Returns the
// exit status: 0 done, 1 the action failed, 64 bad usage. Failures go to standard error.
asio::awaitable<int> runAction(std::vector<std::string> arguments);

}  // namespace brindlet::cli
