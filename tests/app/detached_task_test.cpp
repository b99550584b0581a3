// Work nobody awaits: a failure is one line on standard error, a cancellation nothing.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "base/brindlet_error.h"
#include "core/detached_task.h"

namespace brindlet {
namespace {

// A null error makes the coroutine end normally. The pointer is taken by value, so the coroutine
// holds its own reference until it runs.
asio::awaitable<void> failing(std::exception_ptr error) {
  if (error) std::rethrow_exception(error);
  co_return;
}

TEST(DetachedTask, AFailureIsOneLineWithTheProgramWhatFailedAndWhy) {
  struct Case {
    std::exception_ptr error;
    std::string printed;
  };
  // A thrown int carries no message, so the line falls back to "an unknown error".
  for (const Case& c : {Case{nullptr, ""},
                        Case{std::make_exception_ptr(BrindletError::message("The disk is full.")),
                             "brindlet: Couldn't save the list: The disk is full.\n"},
                        Case{std::make_exception_ptr(CancelledError()), ""},
                        Case{std::make_exception_ptr(42), "brindlet: Couldn't save the list: an unknown error\n"}}) {
    asio::io_context io;
    ::testing::internal::CaptureStderr();
    startDetached(io.get_executor(), "save the list", failing(c.error));
    // Returns when no work is left, so the task has ended before the captured output is read.
    io.run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
  }
}

}  // namespace
}  // namespace brindlet
