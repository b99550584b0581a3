#pragma once
// The MCP server's conversation over a file descriptor. Lines are read on a thread of their own,
// so that a ping is answered, and a client's cancellation taken, while a tool is still at work;
// the requests themselves are answered one at a time, in the order they came. A cancelled
// request is dropped unanswered, or its answer is, when it was already under way.
#include <functional>
#include <memory>
#include <string_view>

#include <asio/awaitable.hpp>

#include "authoring/mcp_server.h"

namespace brindlet::AuthoringCLI {

// Writes one whole message; called on the conversation's executor only.
using WriteMessage = std::function<void(std::string_view message)>;

// Ends at the end of the input: 0, or 74 when reading it failed.
asio::awaitable<int> converse(std::shared_ptr<MCPServer> server, int input, WriteMessage write);

}  // namespace brindlet::AuthoringCLI
