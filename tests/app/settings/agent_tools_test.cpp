// The coding-agent views' tools for the person running the application.
#include "core/settings/agent_tools.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdlib>

namespace brindlet {
namespace {

TEST(AgentTools, TheHomeFolderIsHomeWhenItIsSet) {
  // The test program runs with a HOME of its own, never the password database's.
  asio::io_context io;
  const AgentTools tools = AgentTools::forThisUser(io.get_executor(), nullptr);
  EXPECT_EQ(tools.home, std::filesystem::path(std::getenv("HOME")));
  EXPECT_EQ(tools.installer().file(AgentInstaller::Agent::codex), tools.home / ".codex" / "config.toml");
}

}  // namespace
}  // namespace brindlet
