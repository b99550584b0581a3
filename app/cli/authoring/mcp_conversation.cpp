#include "cli/authoring/mcp_conversation.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "async/cancellation.h"
#include "cli/authoring/line_reader.h"

namespace brindlet::AuthoringCLI {

namespace {

using Line = MCPServer::Line;

// What the reader has handed over and the requests' loop hasn't taken yet; touched on the
// conversation's executor only.
struct Inbox {
  explicit Inbox(const asio::any_io_executor& executor) : wake(executor, asio::steady_timer::time_point::max()) {}

  std::deque<std::pair<std::string, Line>> waiting;
  std::vector<Value> cancelled;  // requests whose answer the client no longer wants
  // The request being answered and what tells its tool to stop.
  std::optional<std::pair<Value, CancellationSource>> underWay;
  int pings = 0;  // being answered
  bool ended = false;
  bool failed = false;
  asio::steady_timer wake;  // cancelled whenever there is something new

  // Whether the request was cancelled; its cancellation is used up.
  bool takeCancellation(const Value& id) {
    const auto found = std::find(cancelled.begin(), cancelled.end(), id);
    if (found == cancelled.end()) return false;
    cancelled.erase(found);
    return true;
  }
};

asio::awaitable<void> answerPing(std::shared_ptr<Inbox> inbox, std::shared_ptr<MCPServer> server, std::string line,
                                 WriteMessage write) {
  const std::optional<std::string> reply = co_await server->respondAside(std::move(line));
  if (reply) write(*reply + "\n");
  --inbox->pings;
  inbox->wake.cancel();
}

// On the executor: a line as its kind says.
void take(std::shared_ptr<Inbox> inbox, std::shared_ptr<MCPServer> server, const WriteMessage& write,
          std::string line, Line kind) {
  switch (kind.kind) {
    case Line::Kind::ping: {
      const asio::any_io_executor executor = inbox->wake.get_executor();
      ++inbox->pings;
      asio::co_spawn(executor, answerPing(inbox, std::move(server), std::move(line), write), asio::detached);
      return;
    }
    case Line::Kind::cancellation: {
      // A request still waiting is dropped at once; one under way is told to stop and loses its
      // answer.
      const auto waiting = std::find_if(inbox->waiting.begin(), inbox->waiting.end(), [&kind](const auto& entry) {
        return entry.second.kind == Line::Kind::request && entry.second.id == kind.id;
      });
      if (waiting != inbox->waiting.end()) {
        inbox->waiting.erase(waiting);
        return;
      }
      if (inbox->underWay && inbox->underWay->first == kind.id) inbox->underWay->second.cancel();
      inbox->cancelled.push_back(std::move(kind.id));
      return;
    }
    case Line::Kind::request:
    case Line::Kind::other:
      inbox->waiting.emplace_back(std::move(line), std::move(kind));
      inbox->wake.cancel();
      return;
  }
}

// On the reader's thread: every line handed to the executor as it arrives, with its kind, then
// the end.
void readLines(int input, std::shared_ptr<Inbox> inbox, std::shared_ptr<MCPServer> server, WriteMessage write) {
  const asio::any_io_executor executor = inbox->wake.get_executor();
  LineReader lines(input);
  while (std::optional<std::string> line = lines.next()) {
    if (lines.tooLong()) {
      asio::post(executor, [write, answer = MCPServer::tooLongAnswer(lines.limit())] { write(answer + "\n"); });
      continue;
    }
    Line kind = MCPServer::lineOf(*line);
    asio::post(executor, [inbox, server, write, line = std::move(*line), kind = std::move(kind)]() mutable {
      take(inbox, server, write, std::move(line), std::move(kind));
    });
  }
  asio::post(executor, [inbox, failed = lines.failed()] {
    inbox->ended = true;
    inbox->failed = failed;
    inbox->wake.cancel();
  });
}

}  // namespace

asio::awaitable<int> converse(MakeServer makeServer, int input, WriteMessage write) {
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  // The requests' thread: a tool that computes holds up only the requests after it.
  asio::io_context requests;
  auto work = asio::make_work_guard(requests);
  std::thread answering([&requests] { requests.run(); });
  std::shared_ptr<MCPServer> server = makeServer(requests.get_executor());

  auto inbox = std::make_shared<Inbox>(executor);
  std::thread reader(readLines, input, inbox, server, write);
  while (!inbox->waiting.empty() || !inbox->ended || inbox->pings > 0) {
    if (inbox->waiting.empty()) {
      asio::error_code woken;
      co_await inbox->wake.async_wait(asio::redirect_error(asio::use_awaitable, woken));
      continue;
    }
    auto [line, kind] = std::move(inbox->waiting.front());
    inbox->waiting.pop_front();
    CancellationSource stop;
    if (kind.kind == Line::Kind::request) inbox->underWay.emplace(kind.id, stop);
    const std::optional<std::string> reply = co_await server->respond(std::move(line), stop.token());
    inbox->underWay.reset();
    if (kind.kind == Line::Kind::request && inbox->takeCancellation(kind.id)) continue;
    if (reply) write(*reply + "\n");
  }
  reader.join();
  // The server's strand belongs to the requests' thread: it goes first.
  server.reset();
  work.reset();
  answering.join();
  co_return inbox->failed ? 74 : 0;
}

}  // namespace brindlet::AuthoringCLI
