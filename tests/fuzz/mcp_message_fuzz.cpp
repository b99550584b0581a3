// One line from an MCP client: the server answers every line with a JSON answer or nothing,
// never throws, and every answer reads back as JSON.
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "authoring/mcp_server.h"
#include "base/brindlet_error.h"
#include "model/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  asio::io_context context;
  auto server = std::make_shared<MCPServer>(context.get_executor(), "brindlet", "Brindlet", "0",
                                            "Instructions.", std::vector<MCPTool>{});
  std::optional<std::string> answer;
  bool failed = false;
  asio::co_spawn(context, server->respond(std::string(reinterpret_cast<const char*>(data), size)),
                 [&](std::exception_ptr error, std::optional<std::string> reply) {
                   failed = error != nullptr;
                   answer = std::move(reply);
                 });
  context.run();
  if (failed) std::abort();
  if (answer) {
    try {
      json::parse(*answer);
    } catch (const BrindletError&) {
      std::abort();
    }
  }
  return 0;
}
