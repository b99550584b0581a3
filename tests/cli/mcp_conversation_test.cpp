// The MCP conversation beside its requests: a ping is answered while a tool is at work, and a
// cancelled request gets no answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "cli/authoring/mcp_conversation.h"
#include "model/json.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// A tool that takes a while, as a run the application is asked for does.
MCPTool slowTool() {
  return {.name = "slow", .title = "Slow", .description = "Takes a while", .inputSchema = Value::dict({}),
          .readOnly = true, .run = [](Value::Dict) -> asio::awaitable<MCPTool::Result> {
            const auto executor = co_await asio::this_coro::executor;
            asio::steady_timer timer(executor, std::chrono::milliseconds(300));
            co_await timer.async_wait(asio::use_awaitable);
            co_return MCPTool::Result{.text = "done"};
          }};
}

// The ids of the answers written for these lines, in the order they were written.
std::vector<Value> answeredIDs(const std::vector<std::string>& lines) {
  asio::io_context io;
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  if (::write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) throw std::runtime_error("short write");
  ::close(ends[1]);
  auto server = std::make_shared<MCPServer>(io.get_executor(), "brindlet", "Brindlet", "1", "", std::vector<MCPTool>{slowTool()});
  std::vector<Value> ids;
  const int status = testing::runCoroutine(io, AuthoringCLI::converse(server, ends[0], [&ids](std::string_view message) {
    ids.push_back(*json::parse(message).find("id"));
  }));
  ::close(ends[0]);
  EXPECT_EQ(status, 0);
  return ids;
}

std::string call(int id) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":"slow","arguments":{}}})";
}
std::string ping(int id) { return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})"; }

TEST(McpConversation, APingIsAnsweredWhileAToolIsAtWork) {
  EXPECT_EQ(answeredIDs({call(1), ping(2), call(3)}), (std::vector<Value>{2, 1, 3}));
}

TEST(McpConversation, ACancelledRequestGetsNoAnswerWhetherUnderWayOrWaiting) {
  const std::string cancelFirst = R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})";
  const std::string cancelWaiting = R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"b"}})";
  const std::string waiting = R"({"jsonrpc":"2.0","id":"b","method":"tools/call","params":{"name":"slow","arguments":{}}})";
  EXPECT_EQ(answeredIDs({call(1), waiting, cancelFirst, cancelWaiting, call(3), ping(4)}),
            (std::vector<Value>{4, 3}));
}

}  // namespace
}  // namespace brindlet
