// The wall-clock wait on the real clock.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/run/io_driver.h"
#include "linux/realtime_timer.h"

namespace brindlet {
namespace {

TEST(RealtimeTimer, AMomentInThePastEndsTheWaitAtOnce) {
  testing::IoDriver driver;
  RealtimeTimer timer;
  auto waiting = driver.start(timer.waitUntil(std::chrono::system_clock::now() -
                                              std::chrono::seconds(5)));
  // The wait may need several turns of the loop, so it gets up to 1000 drains; the bound turns a
  // wait that doesn't end into a failed check below.
  for (int i = 0; i < 1000 && !waiting.isReady(); ++i) driver.drain();
  EXPECT_TRUE(waiting.isReady());
}

}  // namespace
}  // namespace brindlet
