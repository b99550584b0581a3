/*
 * Drives a watch on the read end of a pipe: after a byte arrives, the callback runs when the
 * test's event loop is drained, and it stops once the watch is gone. The pipe owns both
 * descriptors and the watch gets just the number of one, so each test declares the pipe first and
 * it outlives the watch.
 */
#include "linux/readable_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "base/unique_fd.h"
#include "engine/run/io_driver.h"

namespace brindlet {
namespace {

struct Pipe {
  Pipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    readEnd = UniqueFd(ends[0]);
    writeEnd = UniqueFd(ends[1]);
  }
  void send() { EXPECT_EQ(::write(writeEnd.get(), "x", 1), 1); }
  void take() {
    char byte;
    EXPECT_EQ(::read(readEnd.get(), &byte, 1), 1);
  }

  UniqueFd readEnd;
  UniqueFd writeEnd;
};

TEST(ReadableWatch, CallsBackForEachArrivalUntilItGoesAndLeavesTheDescriptorOpen) {
  testing::IoDriver driver;
  Pipe pipe;
  int calls = 0;
  auto watch = std::make_unique<ReadableWatch>(driver.io.get_executor(), pipe.readEnd.get(), [&] {
    ++calls;
    pipe.take();
  });
  driver.drain();
  EXPECT_EQ(calls, 0);
  pipe.send();
  driver.drain();
  pipe.send();
  driver.drain();
  EXPECT_EQ(calls, 2);

  watch.reset();
  pipe.send();
  driver.drain();
  EXPECT_EQ(calls, 2);
  // fcntl returns -1 for a closed descriptor, so any other result shows that the watch left the
  // pipe's end open.
  EXPECT_NE(fcntl(pipe.readEnd.get(), F_GETFD), -1);
}

TEST(ReadableWatch, MayBeDestroyedByItsOwnCallback) {
  testing::IoDriver driver;
  Pipe pipe;
  int calls = 0;
  std::unique_ptr<ReadableWatch> watch;
  watch = std::make_unique<ReadableWatch>(driver.io.get_executor(), pipe.readEnd.get(), [&] {
    ++calls;
    watch.reset();
  });
  pipe.send();  // never taken: the descriptor stays readable
  driver.drain();
  driver.drain();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(watch, nullptr);
}

}  // namespace
}  // namespace brindlet
