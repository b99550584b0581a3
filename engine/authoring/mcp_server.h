#pragma once
// The MCP server's protocol side: JSON-RPC 2.0, one message a line. It turns the text of one
// incoming line into the text of one answer, or into no answer at all, and does no input or
// output of its own; the tools it offers are handed in.
//
// A serialised service (async/serial_service.h): every request is answered on the server's own
// strand, one at a time, and keeps the server alive until it is answered. Its fields are fixed
// at creation. Made with std::make_shared.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <array>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "async/serial_service.h"

#include "model/value.h"

namespace brindlet {

// One tool an agent can call.
struct MCPTool {
  struct Result {
    std::string text;  // shown to the agent as one text block
    bool isError = false;
    friend bool operator==(const Result&, const Result&) = default;
  };
  // Takes the call's arguments; never throws: a tool reports its own failures in the result.
  // Called from the server's strand; must be safe to call from any executor. The cancellation
  // is the client's withdrawal of the call, from another thread: the tool stops its work when
  // it can (its result is then not read).
  using Run = std::function<asio::awaitable<Result>(Value::Dict arguments, CancellationToken cancellation)>;

  std::string name;
  std::string title;
  std::string description;
  Value inputSchema;  // a JSON-schema object, passed to agents unchanged
  bool readOnly = false;
  Run run;
};

class MCPServer : public SerialService, public std::enable_shared_from_this<MCPServer> {
 public:
  // The tool list, shared: a request reads it without copying it.
  using ToolList = std::shared_ptr<const std::vector<MCPTool>>;
  // Gives the current tool list; asked afresh for every "tools/list" and "tools/call".
  using Tools = std::function<asio::awaitable<ToolList>()>;

  // The newest protocol version spoken, and the older ones still accepted, newest first.
  static constexpr std::string_view modern = "2026-07-28";
  static constexpr std::array<std::string_view, 4> legacy = {"2025-11-25", "2025-06-18",
                                                             "2025-03-26", "2024-11-05"};

  MCPServer(asio::any_io_executor executor, std::string name, std::string title,
            std::string version, std::string instructions, Tools tools);
  // A fixed tool list.
  MCPServer(asio::any_io_executor executor, std::string name, std::string title,
            std::string version, std::string instructions, std::vector<MCPTool> tools);

  // The answer to one line, without a line break, or nothing when the line gets none (a blank
  // line, a notification, a client's reply). Never throws: every problem is an error answer.
  // A tool called is handed the cancellation.
  asio::awaitable<std::optional<std::string>> respond(std::string line, CancellationToken cancellation = {});
  // The answer to a line longer than the reader keeps (`limit` bytes), which was dropped
  // unread: an invalid request without an id.
  static std::string tooLongAnswer(std::size_t limit);

  // What a line is to a reader that answers some lines beside the request being worked on: a
  // ping (answered at once by `respondAside`), a client's cancellation of the request `id`, a
  // request with that `id`, or anything else (for `respond`, in turn). Reads only the message's
  // own members, so a long request costs a glance, not a reading.
  struct Line {
    enum class Kind { ping, cancellation, request, other };
    Kind kind = Kind::other;
    Value id{};
  };
  static Line lineOf(std::string_view line);
  // The answer to a ping, without waiting for the requests before it: it reads only the
  // server's fixed fields.
  asio::awaitable<std::optional<std::string>> respondAside(std::string line);

  struct State;

 private:
  std::shared_ptr<const State> state_;
};

}  // namespace brindlet
