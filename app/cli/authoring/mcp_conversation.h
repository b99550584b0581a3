#pragma once
// The MCP server's conversation over a file descriptor. Lines are read on a thread of their own
// and the requests are answered on another, so that a ping is answered, and a client's
// cancellation taken, while a tool is still at work, whether it waits or computes; the requests
// themselves are answered one at a time, in the order they came. A cancelled request is dropped
// unanswered, or, when it is under way, its tool is told to stop and its answer is dropped.
#include <functional>
#include <memory>
#include <string_view>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "authoring/mcp_server.h"

namespace brindlet::AuthoringCLI {

// Writes one whole message; called on the conversation's executor only.
using WriteMessage = std::function<void(std::string_view message)>;
// Makes the server on the executor that its requests are answered on.
using MakeServer = std::function<std::shared_ptr<MCPServer>(asio::any_io_executor requests)>;

// Ends at the end of the input: 0, or 74 when reading it failed.
asio::awaitable<int> converse(MakeServer makeServer, int input, WriteMessage write);

}  // namespace brindlet::AuthoringCLI
