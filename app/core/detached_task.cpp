/*
 * Runs coroutines that nobody awaits and puts their failure on standard error. The completion
 * handler gets the exception, if there was one, and taskFailureLine turns it into text or into
 * nothing.
 */
#include "core/detached_task.h"

#include <asio/co_spawn.hpp>
#include <cstdio>

#include "base/brindlet_error.h"
#include "console/output.h"

namespace brindlet {

std::string taskFailureLine(std::string_view what, std::exception_ptr error) {
  if (!error) return {};
  std::string why;
  try {
    // Rethrowing is the way to learn the type; handlers are tried in order, so the cancelled case
    // stands before the general one.
    std::rethrow_exception(error);
  } catch (const CancelledError&) {
    return {};
  } catch (const std::exception& failure) {
    why = failure.what();
  } catch (...) {
    why = "an unknown error";
  }
  return "brindlet: Couldn't " + std::string(what) + ": " + why + "\n";
}

void startDetached(const asio::any_io_executor& executor, std::string what, asio::awaitable<void> work) {
  asio::co_spawn(executor, std::move(work), [what = std::move(what)](std::exception_ptr error) {
    std::string line = taskFailureLine(what, error);
    if (line.empty()) return;
    line.pop_back();  // its line break: writeLine ends the line
    console::writeLine(stderr, line);
  });
}

}  // namespace brindlet
