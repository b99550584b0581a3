// The MCP conversation beside its requests: a ping is answered while a tool waits or computes,
// and a cancelled request gets no answer and its tool is told to stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/authoring/mcp_conversation.h"
#include "model/json.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// What the computing tool and the test tell each other across threads.
struct Signals {
  std::atomic<bool> started = false;
  std::atomic<bool> pingAnswered = false;
  std::atomic<bool> sawCancellation = false;
  std::atomic<bool> pingAnsweredMeanwhile = false;  // before the tool's work ended
};

// A tool that takes a while, as a run the application is asked for does.
MCPTool slowTool(Signals& signals) {
  return {.name = "slow", .title = "Slow", .description = "Takes a while", .inputSchema = Value::dict({}),
          .readOnly = true, .run = [&signals](Value::Dict, CancellationToken) -> asio::awaitable<MCPTool::Result> {
            signals.started = true;
            const auto executor = co_await asio::this_coro::executor;
            asio::steady_timer timer(executor, std::chrono::milliseconds(300));
            co_await timer.async_wait(asio::use_awaitable);
            signals.pingAnsweredMeanwhile = signals.pingAnswered.load();
            co_return MCPTool::Result{.text = "done"};
          }};
}

// A tool that computes without waiting, as a check of a long draft does, until the ping has
// been answered or it is cancelled (or, when neither comes, for a few seconds).
MCPTool computingTool(Signals& signals) {
  return {.name = "compute", .title = "Compute", .description = "Computes", .inputSchema = Value::dict({}),
          .readOnly = true, .run = [&signals](Value::Dict, CancellationToken cancellation) -> asio::awaitable<MCPTool::Result> {
            signals.started = true;
            const auto giveUp = std::chrono::steady_clock::now() + 5s;
            while (!signals.pingAnswered && !cancellation.isCancelled() && std::chrono::steady_clock::now() < giveUp) {
            }
            signals.sawCancellation = cancellation.isCancelled();
            signals.pingAnsweredMeanwhile = signals.pingAnswered.load();
            co_return MCPTool::Result{.text = "computed"};
          }};
}

// The ids of the answers written for these lines, in the order they were written. The lines
// after `startedFirst` are sent once the computing tool has started.
std::vector<Value> answeredIDs(const std::vector<std::string>& lines, Signals& signals,
                               const std::vector<std::string>& startedFirst = {}) {
  asio::io_context io;
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
  const auto send = [&ends](const std::vector<std::string>& some) {
    std::string input;
    for (const std::string& line : some) input += line + "\n";
    if (::write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
  };
  send(lines);
  std::thread writer([&] {
    if (!startedFirst.empty()) {
      while (!signals.started) std::this_thread::sleep_for(1ms);
      send(startedFirst);
    }
    ::close(ends[1]);
  });
  const AuthoringCLI::MakeServer makeServer = [&signals](asio::any_io_executor requests) {
    return std::make_shared<MCPServer>(std::move(requests), "brindlet", "Brindlet", "1", "",
                                       std::vector<MCPTool>{slowTool(signals), computingTool(signals)});
  };
  std::vector<Value> ids;
  const int status = testing::runCoroutine(io, AuthoringCLI::converse(makeServer, ends[0], [&](std::string_view message) {
    ids.push_back(*json::parse(message).find("id"));
    if (ids.back() == Value(2)) signals.pingAnswered = true;
  }));
  writer.join();
  ::close(ends[0]);
  EXPECT_EQ(status, 0);
  return ids;
}

std::string call(const Value& id, std::string_view tool = "slow") {
  return R"({"jsonrpc":"2.0","id":)" + id.jsonString() + R"(,"method":"tools/call","params":{"name":")" +
         std::string(tool) + R"(","arguments":{}}})";
}
std::string list(int id) { return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/list"})"; }
std::string ping(int id) { return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})"; }
std::string cancel(const Value& id) {
  return R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":)" + id.jsonString() + "}}";
}

TEST(McpConversation, APingIsAnsweredWhileAToolWaitsOrComputes) {
  for (const char* tool : {"slow", "compute"}) {
    SCOPED_TRACE(tool);
    Signals signals;
    EXPECT_EQ(answeredIDs({call(1, tool)}, signals, {ping(2), list(3)}), (std::vector<Value>{2, 1, 3}));
    EXPECT_TRUE(signals.pingAnsweredMeanwhile);
    EXPECT_FALSE(signals.sawCancellation);
  }
}

TEST(McpConversation, ACancelledRequestGetsNoAnswerWhetherUnderWayOrWaiting) {
  Signals signals;
  const std::string waiting = call("b");
  EXPECT_EQ(answeredIDs({call(1), waiting, cancel(1), cancel("b"), call(3), ping(4)}, signals),
            (std::vector<Value>{4, 3}));
}

TEST(McpConversation, ACancelledToolUnderWayIsToldToStop) {
  Signals signals;
  EXPECT_EQ(answeredIDs({call(1, "compute")}, signals, {cancel(1), call(3)}), (std::vector<Value>{3}));
  EXPECT_TRUE(signals.sawCancellation);
}

}  // namespace
}  // namespace brindlet
