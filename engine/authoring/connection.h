#pragma once
// How a person connects an MCP client to this program's MCP server: a command line that
// registers it with Claude Code, and the equivalent JSON settings snippet.
#include <string>

namespace brindlet::Authoring {

struct Connection {
  std::string claudeCode;  // a shell command line
  std::string settings;    // pretty JSON; empty when it cannot be written
};

Connection connection(const std::string& executable);

}  // namespace brindlet::Authoring
