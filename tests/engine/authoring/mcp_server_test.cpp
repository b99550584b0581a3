// The MCP server as a client meets it: one line in, one answer line (or none) out.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/mcp_server.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// The answer joins the tool's own reply with the arguments it received, so a test can read from
// the text which tool ran and with what. With the reply "first" and the arguments {"a":1} it is:
// first {"a":1}.
MCPTool echoTool(std::string name, std::string reply, bool isError = false) {
  MCPTool tool;
  tool.name = std::move(name);
  tool.title = "Echo";
  tool.description = "Says what it was given.";
  tool.inputSchema = Value::dict({{"type", "object"}});
  tool.readOnly = true;
  // The reply and the flag are captured by value because the tool runs long after echoTool has
  // returned. The coroutine reads them through the lambda object, so that object has to stay alive
  // until the call is finished.
  tool.run = [reply, isError](Value::Dict arguments, CancellationToken) -> asio::awaitable<MCPTool::Result> {
    co_return MCPTool::Result{reply + " " + Value(arguments).jsonString(), isError};
  };
  return tool;
}

class MCPServerTest : public ::testing::Test {
 protected:
  // The coroutine is driven on the fixture's own context and its result handed back, so tests can
  // be written as plain calls. An empty optional means that the server sends no line at all, which
  // differs from sending an error.
  std::optional<std::string> respond(std::string line, CancellationToken cancellation = {}) {
    return testing::runCoroutine(context_, server_->respond(std::move(line), std::move(cancellation)));
  }

  // The context must be declared before the server: members are initialised in order of
  // declaration, and the server takes its executor from it. They are destroyed in reverse, so the
  // server goes first.
  asio::io_context context_;
  // Two tools share the name "echo" on purpose. Their replies, "first" and "second", show which of
  // them a call reached.
  std::shared_ptr<MCPServer> server_ = std::make_shared<MCPServer>(
      context_.get_executor(), "brindlet", "Brindlet", "1.2", "Use the tools.",
      std::vector<MCPTool>{echoTool("echo", "first"), echoTool("echo", "second"),
                           echoTool("broken", "it broke", true)});
};

// Answers are compared as exact text, so the expected strings have their keys in alphabetical
// order, as the server writes them. The id is null even where the message had one, as with
// {"method":5,"id":1}.
constexpr const char* invalid =
    R"({"error":{"code":-32600,"message":"Expected one JSON-RPC request"},"id":null,"jsonrpc":"2.0"})";
constexpr const char* notJson =
    R"({"error":{"code":-32700,"message":"That isn't valid JSON"},"id":null,"jsonrpc":"2.0"})";

TEST_F(MCPServerTest, LinesThatGetNoAnswer) {
  // A message with a method but no id, or with a null id, is a notification and stays unanswered,
  // even when its method is unknown. A message with a result is a response and needs no reply
  // either.
  for (const char* line : {"", " \t ", "\r\n", R"({"jsonrpc":"2.0","method":"ping"})",
                           R"({"method":"ping","id":null})", R"({"id":4,"result":{}})",
                           R"({"method":"nonsense"})"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(respond(line), std::nullopt);
  }
}

TEST_F(MCPServerTest, MalformedMessages) {
  struct Case {
    const char* line;
    const char* answer;
  };
  // A batch is refused even if the request inside it is well formed. {"jsonrpc":"2.0"} has neither
  // a method nor a result, so unlike the lines in the test above it does get an error. 1e400
  // follows JSON's grammar but is too large for a double, and is answered as text that isn't JSON.
  for (const Case& c : std::vector<Case>{
           {"[]", invalid},
           {R"([{"jsonrpc":"2.0","method":"ping","id":1}])", invalid},
           {"5", invalid},
           {R"("ping")", invalid},
           {"{}", invalid},
           {R"({"jsonrpc":"2.0"})", invalid},
           {R"({"method":5,"id":1})", invalid},
           {R"({"method":"ping","id":1)", notJson},
           {"not json", notJson},
           {R"({"method":"ping","id":1e400})", notJson},
       }) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(respond(c.line), c.answer);
  }
}

TEST_F(MCPServerTest, IdsComeBackAsTheyWere) {
  struct Case {
    const char* id;
    const char* echoed;
  };
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so it comes back as 2^53. A client
  // that uses such large numbers as ids can't match the answer to its request. Ids of other kinds,
  // such as true or [1], are echoed and not refused.
  for (const Case& c : std::vector<Case>{{R"("a")", R"("a")"},
                                         {"7", "7"},
                                         {"2.5", "2.5"},
                                         {"9007199254740993", "9007199254740992"},
                                         {"true", "true"},
                                         {"[1]", "[1]"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(respond(std::string(R"({"method":"ping","id":)") + c.id + "}"),
              std::string(R"({"id":)") + c.echoed + R"(,"jsonrpc":"2.0","result":{}})");
  }
}

TEST_F(MCPServerTest, ProtocolVersions) {
  // This stops right after the colon, leaving three objects open. Each row that uses it adds the
  // version and then }}} to close _meta, params and the request.
  const std::string meta = R"("params":{"_meta":{"io.modelcontextprotocol/protocolVersion":)";
  struct Case {
    std::string line;
    std::string answer;
  };
  // The version named in _meta decides the form of the answer: 2026-07-28 adds a resultType, while
  // 2025-03-26, a version that isn't text, or none at all gives the plain result. An unknown
  // version is refused with the list of supported ones. So is server/discover when it names the
  // older 2025-11-25.
  for (const Case& c : std::vector<Case>{
           {R"({"method":"ping","id":1})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
           {R"({"method":"ping","id":1,)" + meta + R"("2026-07-28"}}})",
            R"({"id":1,"jsonrpc":"2.0","result":{"resultType":"complete"}})"},
           {R"({"method":"ping","id":1,)" + meta + R"("2025-03-26"}}})",
            R"({"id":1,"jsonrpc":"2.0","result":{}})"},
           {R"({"method":"ping","id":1,)" + meta + R"(7}}})",
            R"({"id":1,"jsonrpc":"2.0","result":{}})"},
           {R"({"method":"ping","id":1,)" + meta + R"("1999-01-01"}}})",
            R"({"error":{"code":-32022,"data":{"requested":"1999-01-01","supported":["2026-07-28"]},)"
            R"("message":"Unsupported protocol version"},"id":1,"jsonrpc":"2.0"})"},
           {R"({"method":"server/discover","id":2,)" + meta + R"("2025-11-25"}}})",
            R"({"error":{"code":-32022,"data":{"requested":"2025-11-25","supported":["2026-07-28"]},)"
            R"("message":"Unsupported protocol version"},"id":2,"jsonrpc":"2.0"})"},
           {R"({"method":"nope/nope","id":3})",
            R"({"error":{"code":-32601,"message":"Method not found: nope/nope"},"id":3,"jsonrpc":"2.0"})"},
       }) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(respond(c.line), c.answer);
  }
}

TEST_F(MCPServerTest, InitializeAgreesOnALegacyVersionOrOffersItsOwn) {
  // It begins with the brace that closes "capabilities", which the text put in front of it below
  // leaves open.
  const std::string rest =
      R"(},"instructions":"Use the tools.","protocolVersion":"VERSION","serverInfo":)"
      R"({"name":"brindlet","title":"Brindlet","version":"1.2"}}})";
  // Only a legacy version the server knows is agreed to as asked. 2026-07-28 is accepted in _meta
  // but not negotiated here, so it leads to the same offer of 2025-11-25 as an unknown version or
  // null.
  for (auto [asked, given] : std::vector<std::pair<std::string, std::string>>{
           {R"("2025-06-18")", "2025-06-18"},
           {R"("2026-07-28")", "2025-11-25"},
           {R"("2020-01-01")", "2025-11-25"},
           {"null", "2025-11-25"}}) {
    SCOPED_TRACE(asked);
    std::string expected = R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"tools":{})" + rest;
    // The 7 is the length of the placeholder VERSION. The search minds upper and lower case, so it
    // passes over "protocolVersion" and stops at the placeholder.
    expected.replace(expected.find("VERSION"), 7, given);
    EXPECT_EQ(respond(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":)" +
                      asked + "}}"),
              expected);
  }
}

TEST_F(MCPServerTest, DiscoverIsAnsweredInTheModernForm) {
  // The request names no version, yet the answer has the resultType and _meta of the modern form.
  // The supported versions leave out the legacy ones, which are agreed on through initialize.
  EXPECT_EQ(respond(R"({"method":"server/discover","id":"d"})"),
            R"({"id":"d","jsonrpc":"2.0","result":{"_meta":{"io.modelcontextprotocol/serverInfo":)"
            R"({"name":"brindlet","title":"Brindlet","version":"1.2"}},"capabilities":{"tools":{}},)"
            R"("instructions":"Use the tools.","resultType":"complete","supportedVersions":["2026-07-28"]}})");
}

TEST_F(MCPServerTest, ListsTheToolsInOrder) {
  const std::string entry =
      R"({"annotations":{"destructiveHint":false,"openWorldHint":false,"readOnlyHint":true},)"
      R"("description":"Says what it was given.","inputSchema":{"type":"object"},"name":"NAME",)"
      R"("title":"Echo"})";
  // The template is copied before the name is put in, so it can be used again for the next tool.
  auto named = [&](std::string name) {
    std::string e = entry;
    return e.replace(e.find("NAME"), 4, name);
  };
  // Both tools called "echo" are listed, though a call by that name only ever reaches the first.
  EXPECT_EQ(respond(R"({"method":"tools/list","id":1})"),
            R"({"id":1,"jsonrpc":"2.0","result":{"tools":[)" + named("echo") + "," +
                named("echo") + "," + named("broken") + "]}}");
}

TEST_F(MCPServerTest, CallsTheFirstToolOfTheName) {
  struct Case {
    std::string params;
    std::string result;
  };
  // The text is pasted into JSON as it stands, so quotation marks in it have to be written with a
  // backslash, as the first row below does.
  auto content = [](std::string text, bool isError) {
    return R"({"content":[{"text":")" + text + R"(","type":"text"}],"isError":)" +
           (isError ? "true" : "false") + "}";
  };
  // Arguments that aren't an object, such as [1,2], reach the tool as an empty one, just like
  // arguments left out. A tool that fails still gives a normal result, with isError set, and not a
  // JSON-RPC error.
  for (const Case& c : std::vector<Case>{
           {R"({"name":"echo","arguments":{"a":"x/y"}})",
            content(R"(first {\"a\":\"x/y\"})", false)},
           {R"({"name":"echo","arguments":[1,2]})", content("first {}", false)},
           {R"({"name":"broken"})", content("it broke {}", true)},
       }) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(respond(R"({"method":"tools/call","id":1,"params":)" + c.params + "}"),
              R"({"id":1,"jsonrpc":"2.0","result":)" + c.result + "}");
  }
}

// The cancellation may come while a long request is still being read: it is read no further
// and neither answered nor handed to its tool.
// A tool's schema says which arguments it can't do without: a call that leaves one out is
// refused in the tool's answer, naming it, and never reaches the tool. Others are its own concern.
TEST(MCPServerToolCalls, AreRefusedWithoutAnArgumentTheSchemaRequires) {
  MCPTool needy = echoTool("open", "opened");
  needy.inputSchema = Value::dict({{"type", "object"},
                                   {"properties", Value::dict({{"name", Value::dict({{"type", "string"}})},
                                                               {"limit", Value::dict({{"type", "integer"}})}})},
                                   {"required", Value::list({Value("name"), Value("limit")})}});
  // Here "required" is a text where a list belongs. Such a schema demands nothing, so the tool
  // runs even without arguments.
  MCPTool oddSchema = echoTool("odd", "ran");
  oddSchema.inputSchema = Value::dict({{"type", "object"}, {"required", Value("name")}});
  asio::io_context context;
  const auto server = std::make_shared<MCPServer>(context.get_executor(), "brindlet", "Brindlet", "1.2", "",
                                                  std::vector<MCPTool>{needy, oddSchema});
  auto content = [](std::string text, bool isError) {
    return R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":")" + text + R"(","type":"text"}],"isError":)" +
           (isError ? "true" : "false") + "}}";
  };
  const std::string refusedName = content(R"(Give the name as \"name\".)", true);
  // Only the first missing argument is named, in the order of the schema's list: with both left
  // out, the answer asks for the name. An argument given as null counts as present, and one the
  // schema doesn't mention is passed on.
  for (const auto& [params, answer] : std::vector<std::pair<std::string, std::string>>{
           {R"({"name":"open","arguments":{"nmae":"Key Note","limit":3}})", refusedName},
           {R"({"name":"open"})", refusedName},
           {R"({"name":"open","arguments":"Key Note"})", refusedName},
           {R"({"name":"open","arguments":{"name":"Key Note"}})", content(R"(Give the limit as \"limit\".)", true)},
           {R"({"name":"open","arguments":{"name":null,"limit":3,"extra":true}})",
            content(R"(opened {\"extra\":true,\"limit\":3,\"name\":null})", false)},
           {R"({"name":"odd"})", content("ran {}", false)},
       }) {
    SCOPED_TRACE(params);
    EXPECT_EQ(testing::runCoroutine(context, server->respond(R"({"method":"tools/call","id":1,"params":)" + params + "}")),
              answer);
  }
}

TEST_F(MCPServerTest, ARequestCancelledWhileItIsReadIsNotCarriedOut) {
  // Each step takes 15 characters and a comma, so 5000 of them make a request of about 80,000
  // characters, long enough that reading it is real work.
  std::string steps;
  for (int i = 0; i < 5000; ++i) steps += std::string(i > 0 ? "," : "") + "{\"type\":\"wait\"}";
  const std::string line = R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"echo",)"
                           R"("arguments":{"macro":{"actions":[)" + steps + "]}}}}";
  // The same line is sent without a cancellation first. That shows it is a request the server
  // answers, so the silence below can only come from the cancellation.
  EXPECT_NE(respond(line), std::nullopt);
  CancellationSource stop;
  // Cancelling before the request is handed over keeps the outcome independent of timing.
  stop.cancel();
  EXPECT_EQ(respond(line, stop.token()), std::nullopt);
}

TEST_F(MCPServerTest, UnknownTools) {
  // A name that isn't text is shown as its JSON, and a missing one as nothing. Unlike a tool that
  // fails, an unknown tool is a JSON-RPC error with code -32602.
  for (auto [params, message] : std::vector<std::pair<std::string, std::string>>{
           {R"({"name":"nope"})", "Unknown tool: nope"},
           {R"({"name":7})", "Unknown tool: 7"},
           {"{}", "Unknown tool: "},
           {R"("echo")", "Unknown tool: "}}) {
    SCOPED_TRACE(params);
    EXPECT_EQ(respond(R"({"method":"tools/call","id":1,"params":)" + params + "}"),
              R"({"error":{"code":-32602,"message":")" + message +
                  R"("},"id":1,"jsonrpc":"2.0"})");
  }
}

TEST(MCPServerTools, AreAskedForAfreshOnEveryRequest) {
  asio::io_context context;
  int asked = 0;
  // In place of a fixed list the server gets a coroutine that supplies one. It counts its calls
  // through a reference, so the counter is declared before the server and outlives it.
  auto server = std::make_shared<MCPServer>(
      context.get_executor(), "n", "t", "0", "i",
      MCPServer::Tools([&asked]() -> asio::awaitable<MCPServer::ToolList> {
        ++asked;
        std::vector<MCPTool> tools;
        // The first request finds no tools and later ones find "late". The call below can
        // therefore succeed only if the server asks again and doesn't reuse the empty list from
        // tools/list.
        if (asked > 1) tools.push_back(echoTool("late", "here"));
        co_return std::make_shared<const std::vector<MCPTool>>(std::move(tools));
      }));
  auto call = [&](std::string line) {
    return testing::runCoroutine(context, server->respond(std::move(line)));
  };
  EXPECT_EQ(call(R"({"method":"tools/list","id":1})"),
            R"({"id":1,"jsonrpc":"2.0","result":{"tools":[]}})");
  EXPECT_EQ(call(R"({"method":"tools/call","id":2,"params":{"name":"late"}})"),
            R"({"id":2,"jsonrpc":"2.0","result":{"content":[{"text":"here {}","type":"text"}],)"
            R"("isError":false}})");
  // A call without a text name never asks for the list.
  EXPECT_NE(call(R"({"method":"tools/call","id":3,"params":{}})"), std::nullopt);
  // Three requests were made but the list was fetched twice: once for tools/list and once for the
  // call by name.
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace brindlet
