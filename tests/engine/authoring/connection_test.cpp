// The texts that tell a person how to connect an MCP client.
#include <gtest/gtest.h>

#include "authoring/connection.h"

namespace brindlet {
namespace {

TEST(Connection, QuotesThePathForTheShellAndKeepsItPlainInTheSettings) {
  const Authoring::Connection texts = Authoring::connection("/opt/it's/tool");
  EXPECT_EQ(texts.claudeCode, R"(claude mcp add --scope user brindlet -- '/opt/it'\''s/tool' mcp)");
  EXPECT_EQ(texts.settings,
            "{\n"
            "  \"mcpServers\" : {\n"
            "    \"brindlet\" : {\n"
            "      \"args\" : [\n"
            "        \"mcp\"\n"
            "      ],\n"
            "      \"command\" : \"/opt/it's/tool\"\n"
            "    }\n"
            "  }\n"
            "}");
}

}  // namespace
}  // namespace brindlet
