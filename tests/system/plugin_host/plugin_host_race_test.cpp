// Answers, time-outs and cancellations racing each other on several threads: every request
// still ends exactly once, with one of the three.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bus/fake_bus.h"
#include "base/brindlet_error.h"
#include "plugin_host/plugin_host.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// Sends 300 requests through one host while four threads run the same io_context, so that answers,
// time-outs and cancellations meet in changing orders. An in-process app answers each request it
// can decode, and completions count their endings under a mutex. The main thread waits for the
// count, stops and joins the threads, and only then reads the plain counters.
TEST(PluginHostRace, EveryRequestEndsExactlyOnce) {
  testing::TempDir root;
  // The time-out of 2 ms is short enough to compete with the answers. No app is named, so a
  // request is posted without asking whether one is running.
  const std::string manifestText =
      R"({"id":"racer","events":[{"key":"e"}],"actions":[{"key":"go","timeout":0.002}]})";
  std::filesystem::create_directories(root / "Plugins");
  std::ofstream(root / "Plugins/racer.json") << manifestText;

  asio::io_context io;
  // Keeps run() from returning in the threads while there is no work yet.
  auto work = asio::make_work_guard(io);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&io] { io.run(); });

  auto bus = std::make_shared<FakeBus>();
  // Handlers on a strand don't overlap, although four threads serve the context.
  auto appStrand = asio::make_strand(io);
  BusSubscription app = bus->observe(PluginProtocol::request("racer"), appStrand, [&bus](std::string object) {
    if (auto request = PluginRequest::decode(object)) {
      bus->post(std::string(PluginProtocol::response), PluginResponse{request->id, Value::Dict{}}.json());
    }
  });
  auto host = PluginHost::create(io.get_executor(), bus, {.directory = root / "Plugins"}, {});
  std::atomic<bool> started = false;
  asio::co_spawn(io, host->start(), [&](std::exception_ptr) { started = true; });
  while (!started) std::this_thread::yield();

  const PluginManifest manifest = PluginManifest::load(manifestText);
  constexpr int count = 300;
  std::vector<CancellationSource> cancels(count);
  std::mutex mutex;
  std::vector<int> endings(count, 0);
  std::atomic<int> ended = 0;
  int answered = 0, timedOut = 0, cancelled = 0, other = 0;
  for (int i = 0; i < count; ++i) {
    asio::co_spawn(io, host->request(manifest, manifest.actions[0], {}, cancels[i].token()),
                   [&, i](std::exception_ptr error, Value::Dict) {
                     // Completions may run on any of the four threads, so the counters and endings
                     // change only under this lock.
                     std::lock_guard lock(mutex);
                     ++endings[i];
                     if (!error) {
                       ++answered;
                     } else {
                       try {
                         std::rethrow_exception(error);
                       } catch (const CancelledError&) {
                         ++cancelled;
                       } catch (const BrindletError& e) {
                         (e.description() == "racer didn't answer within 0.002 seconds" ? timedOut : other)++;
                       } catch (...) {
                         ++other;
                       }
                     }
                     ++ended;
                   });
    // Requests 0, 3, 6 and so on are cancelled right after starting; 1, 4, 7 follow once all are
    // started, and 2, 5, 8 are left to an answer or the time-out.
    if (i % 3 == 0) cancels[i].cancel();
  }
  for (int i = 1; i < count; i += 3) cancels[i].cancel();

  // Bounds the wait, so a request that never ends fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ended < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  app.reset();
  host.reset();
  work.reset();
  io.stop();
  // After the join nothing else touches the counters, so they are read below without the lock.
  for (auto& thread : threads) thread.join();

  ASSERT_EQ(ended, count);
  // Looks at each request by itself: a request ending twice could hide one that never ended in the
  // plain total.
  EXPECT_EQ(std::count(endings.begin(), endings.end(), 1), count);
  EXPECT_EQ(answered + timedOut + cancelled, count);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace brindlet
