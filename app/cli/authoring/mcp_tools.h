#pragma once
// The "mcp" command: the program as an MCP server over standard input and output, with the
// authoring tools and one run tool per macro the person lets agents run.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "authoring/mcp_server.h"
#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

// Answers standard input line by line until it ends (0) or can't be read (74).
asio::awaitable<int> serve(Registry registry);
const std::string& instructions();
// The nine authoring tools, sharing the one catalogue.
std::vector<MCPTool> authoringTools(std::shared_ptr<const Registry> registry);
// One tool per macro that is switched on and allows agents, in the order given.
std::vector<MCPTool> runTools(const MacroCache::Macros& macros);
// "run_" and the macro's name in lower-case ASCII letters, digits and "_"; when that is taken,
// "_" and as many of the id's characters as make it free.
std::string toolName(const Macro& macro, const std::set<std::string>& taken);
MCPTool::Result result(const Outcome& outcome);
// The "limit" argument: a number cut to a whole number within 1 to 50, else 10.
int activityLimit(const Value* limit);

}  // namespace brindlet::AuthoringCLI
