#include <unistd.h>

#include <csignal>
#include <utility>

#include "base/app_info.h"
#include "cli/authoring/mcp_conversation.h"
#include "cli/authoring/mcp_tools.h"
#include "cli/authoring/raw_output.h"

namespace brindlet::AuthoringCLI {

namespace {

// The version this build was made as; "0" when none was given.
constexpr const char* version = BRINDLET_VERSION;

// The tools as last made, made again only when the macros changed.
struct MadeTools {
  MacroCache::Macros macros;
  MCPServer::ToolList tools;
};

MCPServer::ToolList currentTools(const std::shared_ptr<const Registry>& registry, MadeTools& made) {
  MacroCache::Macros macros = loadMacros();
  if (!made.tools || made.macros != macros) {
    std::vector<MCPTool> tools = authoringTools(registry);
    for (MCPTool& tool : runTools(macros)) tools.push_back(std::move(tool));
    made.tools = std::make_shared<const std::vector<MCPTool>>(std::move(tools));
    made.macros = std::move(macros);
  }
  return made.tools;
}

asio::awaitable<MCPServer::ToolList> given(MCPServer::ToolList tools) { co_return tools; }

}  // namespace

asio::awaitable<int> serve(Registry catalogue) {
  // A client that goes away closes its end: the next write fails instead of ending the process,
  // and the input's end follows.
  std::signal(SIGPIPE, SIG_IGN);
  auto registry = std::make_shared<const Registry>(std::move(catalogue));
  auto made = std::make_shared<MadeTools>();
  MCPServer::Tools tools = [registry, made] { return given(currentTools(registry, *made)); };
  MakeServer makeServer = [tools = std::move(tools)](asio::any_io_executor requests) {
    return std::make_shared<MCPServer>(std::move(requests), "brindlet", std::string(AppInfo::name),
                                       version[0] != '\0' ? version : "0", instructions(), tools);
  };
  const WriteMessage write = [](std::string_view message) { writeMessage(message); };
  const int status = co_await converse(std::move(makeServer), STDIN_FILENO, write);
  co_return status;
}

}  // namespace brindlet::AuthoringCLI
