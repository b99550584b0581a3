#pragma once
// Work started and not awaited: nobody is there to hear how it ended, so a failure is told on
// standard error in one line, "brindlet: Couldn't <what>: <why>". A cancelled task ended as
// asked and says nothing.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <exception>
#include <string>
#include <string_view>

namespace brindlet {

// The line for a task's end; nothing when it succeeded or was cancelled.
std::string taskFailureLine(std::string_view what, std::exception_ptr error);

// Starts `work` on the executor; its failure is written to standard error.
void startDetached(const asio::any_io_executor& executor, std::string what, asio::awaitable<void> work);

}  // namespace brindlet
