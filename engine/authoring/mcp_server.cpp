/*
 * Turns one line of JSON-RPC text into at most one line of answer. respondTo parses the line,
 * drops what needs no reply, settles which protocol version applies and hands the method to
 * answer, which reaches the tools through callTool; success and errorAnswer build the replies. The
 * coroutines share one constant State through a shared_ptr, so respondAside can work off the
 * strand while respond takes its turn on it. lineOf sorts a line beforehand, from three of its
 * members, without acting on it.
 */
#include "authoring/mcp_server.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "model/json_members.h"
#include "text/text.h"

namespace brindlet {

// Read from the strand and by respondAside at the same time without a lock, which holds only while
// it stays const after construction.
struct MCPServer::State {
  std::string name;
  std::string title;
  std::string version;
  std::string instructions;
  Tools tools;
};

namespace {

// A client names its version here, inside a request's "_meta", so the version is settled for each
// request alone and no session state is kept.
constexpr std::string_view versionKey = "io.modelcontextprotocol/protocolVersion";
// The array runs from newest to oldest, so its front is "2025-11-25"; initialize offers it when
// the version asked for is missing or not a legacy one.
constexpr std::string_view fallbackVersion = MCPServer::legacy.front();

// The JSON-RPC error codes the server answers with.
enum ErrorCode : int {
  parseError = -32700,
  invalidRequest = -32600,
  unsupportedVersion = -32022,
  methodNotFound = -32601,
  // JSON-RPC's code for invalid params: the method "tools/call" exists, but the name given in its
  // params does not.
  unknownTool = -32602,
};

// Compact, keys sorted, "/" unescaped. What the writer cannot write becomes "{}"; since the
// reader refuses what the writer would, that only guards against a tool's own values.
std::string encode(const Value& answer) {
  try {
    return json::write(answer, {.pretty = false, .escapeSlashes = false});
  } catch (const std::exception&) {
    return "{}";
  }
}

// The id is the request's own, or null where it could not be read. The "data" member appears only
// when it is given.
std::string errorAnswer(int code, std::string message, const Value& id,
                        std::optional<Value> data = std::nullopt) {
  Value::Dict error{{"code", Value(code)}, {"message", Value(std::move(message))}};
  if (data) error.emplace("data", std::move(*data));
  return encode(Value::dict({{"jsonrpc", "2.0"}, {"id", id}, {"error", Value(std::move(error))}}));
}

// The modern flag changes only the "resultType" member: a ping with id 7 gets the result
// {"resultType":"complete"} when modern and {} when legacy.
std::string success(Value::Dict result, const Value& id, bool modern) {
  if (modern) result.insert_or_assign("resultType", Value("complete"));
  return encode(Value::dict({{"jsonrpc", "2.0"}, {"id", id}, {"result", Value(std::move(result))}}));
}

bool isLegacy(std::string_view version) {
  return std::find(MCPServer::legacy.begin(), MCPServer::legacy.end(), version) !=
         MCPServer::legacy.end();
}

Value serverInfo(const MCPServer::State& state) {
  return Value::dict({{"name", state.name}, {"title", state.title}, {"version", state.version}});
}

// The empty object under "tools" announces that tools are offered, without any of the optional
// extras.
Value capabilities() { return Value::dict({{"tools", Value(Value::Dict{})}}); }

// A missing member and one of another type both give an empty dictionary, so "params": [1] is
// treated like no params at all. The result is a copy that the caller may move from.
Value::Dict dictAt(const Value::Dict& dict, std::string_view key) {
  auto entry = dict.find(key);
  if (entry == dict.end() || !entry->second.isDict()) return {};
  return *entry->second.dictPayload();
}

// Of the hints only readOnlyHint comes from the tool; the other two are the same for each.
Value listed(const MCPTool& tool) {
  return Value::dict({{"name", tool.name},
                      {"title", tool.title},
                      {"description", tool.description},
                      {"inputSchema", tool.inputSchema},
                      {"annotations", Value::dict({{"readOnlyHint", tool.readOnly},
                                                   {"destructiveHint", false},
                                                   {"openWorldHint", false}})}});
}

// The first argument the tool's input schema requires that the call leaves out. Only their
// presence is checked: each tool reads what it is given as it says.
std::optional<std::string> missingArgument(const Value& inputSchema, const Value::Dict& arguments) {
  // A schema without a "required" list requires nothing, and entries that aren't strings are
  // passed over. With ["name", "steps"] required and {"name": null} given, the answer is "steps":
  // a null still counts as present.
  const Value* required = inputSchema.find("required");
  if (required == nullptr || !required->isList()) return std::nullopt;
  for (const Value& name : *required->listPayload()) {
    const std::string* key = name.stringPayload();
    if (key != nullptr && !arguments.contains(*key)) return *key;
  }
  return std::nullopt;
}

// A tool's failure travels as a successful JSON-RPC result with isError set, not as an error
// answer, so its text reaches the agent like any other tool output.
std::string toolAnswer(const MCPTool::Result& result, const Value& id, bool modern) {
  Value::Dict answer{
      {"content", Value::list({Value::dict({{"type", "text"}, {"text", result.text}})})},
      {"isError", Value(result.isError)}};
  return success(std::move(answer), id, modern);
}

// The parameters are taken by value because the coroutine is suspended while the list is fetched
// and the tool runs; references to a caller's locals could dangle by then.
asio::awaitable<std::string> callTool(std::shared_ptr<const MCPServer::State> state,
                                      Value::Dict params, Value id, bool modern, CancellationToken cancellation) {
  auto name = params.find("name");
  if (name == params.end() || !name->second.isString()) {
    const std::string shown = name == params.end() ? std::string() : name->second.stringValue();
    co_return errorAnswer(unknownTool, "Unknown tool: " + shown, id);
  }
  // Points into params, which therefore must not be moved from while this is in use; dictAt copies
  // the arguments out instead.
  const std::string& wanted = *name->second.stringPayload();
  // Holding the shared list keeps the found tool alive during its run, even if the source hands
  // out a newer list meanwhile.
  const MCPServer::ToolList tools = co_await state->tools();
  auto tool = std::find_if(tools->begin(), tools->end(),
                           [&](const MCPTool& candidate) { return candidate.name == wanted; });
  if (tool == tools->end()) co_return errorAnswer(unknownTool, "Unknown tool: " + wanted, id);

  Value::Dict arguments = dictAt(params, "arguments");
  // Answered in place of the tool, which is not started: a call without "macro" reads: Give the
  // macro as "macro".
  if (const std::optional<std::string> missing = missingArgument(tool->inputSchema, arguments)) {
    co_return toolAnswer(MCPTool::Result{"Give the " + *missing + " as \"" + *missing + "\".", true}, id, modern);
  }
  // Nothing here catches, so this relies on the rule that a tool's run never throws and reports
  // failures in its result.
  const MCPTool::Result result = co_await tool->run(std::move(arguments), std::move(cancellation));
  co_return toolAnswer(result, id, modern);
}

asio::awaitable<std::string> answer(std::shared_ptr<const MCPServer::State> state,
                                    std::string method, Value::Dict params, Value id,
                                    bool modern, CancellationToken cancellation) {
  if (method == "initialize") {
    // A legacy version is echoed and anything else gets the fallback: "2025-03-26" is answered
    // with itself, but "2026-07-28" with "2025-11-25", since the modern version isn't in the
    // legacy list.
    auto asked = params.find("protocolVersion");
    const bool known = asked != params.end() && asked->second.isString() &&
                       isLegacy(*asked->second.stringPayload());
    co_return success({{"protocolVersion", known ? asked->second : Value(fallbackVersion)},
                       {"capabilities", capabilities()},
                       {"serverInfo", serverInfo(*state)},
                       {"instructions", Value(state->instructions)}},
                      id, modern);
  }
  // respondTo lets this method through only as modern, so the result carries "resultType" and
  // names the modern version alone.
  if (method == "server/discover") {
    co_return success(
        {{"supportedVersions", Value::list({Value(MCPServer::modern)})},
         {"capabilities", capabilities()},
         {"_meta", Value::dict({{"io.modelcontextprotocol/serverInfo", serverInfo(*state)}})},
         {"instructions", Value(state->instructions)}},
        id, modern);
  }
  if (method == "ping") co_return success({}, id, modern);
  if (method == "tools/list") {
    const MCPServer::ToolList tools = co_await state->tools();
    Value::List entries;
    entries.reserve(tools->size());
    for (const MCPTool& tool : *tools) entries.push_back(listed(tool));
    co_return success({{"tools", Value(std::move(entries))}}, id, modern);
  }
  if (method == "tools/call") {
    co_return co_await callTool(state, std::move(params), id, modern, std::move(cancellation));
  }
  co_return errorAnswer(methodNotFound, "Method not found: " + method, id);
}

asio::awaitable<std::optional<std::string>> respondTo(
    std::shared_ptr<const MCPServer::State> state, std::string line, CancellationToken cancellation) {
  // A view into line, which the coroutine's own frame holds, so it stays valid across the
  // suspensions below.
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(line);
  if (trimmed.empty()) co_return std::nullopt;

  Value message;
  try {
    message = json::parse(trimmed, cancellation);
  } catch (const CancelledError&) {
    co_return std::nullopt;  // its answer is no longer wanted
  } catch (const std::exception&) {
    // Text that didn't parse has no id to repeat, hence the null.
    co_return errorAnswer(parseError, "That isn't valid JSON", nullptr);
  }
  const Value::Dict* request = message.dictPayload();
  // An array is no dictionary, so a JSON-RPC batch is refused here as a whole, as is an empty
  // object.
  if (request == nullptr || request->empty()) {
    co_return errorAnswer(invalidRequest, "Expected one JSON-RPC request", nullptr);
  }
  auto method = request->find("method");
  auto id = request->find("id");
  if (method == request->end()) {
    // With an id it is a reply from the client, which needs no answer.
    if (id != request->end()) co_return std::nullopt;
    co_return errorAnswer(invalidRequest, "Expected one JSON-RPC request", nullptr);
  }
  if (!method->second.isString()) {
    co_return errorAnswer(invalidRequest, "Expected one JSON-RPC request", nullptr);
  }
  // A notification is neither answered nor acted on.
  if (id == request->end() || id->second.isNull()) co_return std::nullopt;

  const std::string& name = *method->second.stringPayload();
  Value::Dict params = dictAt(*request, "params");
  // Kept as a named copy because version and asked point into it until the end.
  const Value::Dict meta = dictAt(params, "_meta");
  // Without a version in "_meta" a request is taken as legacy, except for server/discover, which
  // is only answered the modern way.
  bool modern = name == "server/discover";
  auto version = meta.find(versionKey);
  if (version != meta.end() && version->second.isString()) {
    // Three outcomes: the modern version switches to modern, a legacy one to legacy, and anything
    // else is refused. A ping with "2025-06-18" is answered, while server/discover with the same
    // version gets the error.
    const std::string& asked = *version->second.stringPayload();
    if (asked == MCPServer::modern) {
      modern = true;
    } else if (isLegacy(asked) && name != "server/discover") {
      modern = false;
    } else {
      co_return errorAnswer(
          unsupportedVersion, "Unsupported protocol version", id->second,
          Value::dict({{"supported", Value::list({Value(MCPServer::modern)})},
                       {"requested", version->second}}));
    }
  }
  co_return co_await answer(std::move(state), name, std::move(params), id->second, modern,
                            std::move(cancellation));
}

}  // namespace

// The braces fill State in the order its fields are declared. The first four are all strings, so a
// swapped pair would still compile.
MCPServer::MCPServer(asio::any_io_executor executor, std::string name, std::string title,
                     std::string version, std::string instructions, Tools tools)
    : SerialService(std::move(executor)),
      state_(std::make_shared<const State>(State{std::move(name), std::move(title),
                                                 std::move(version), std::move(instructions),
                                                 std::move(tools)})) {}

MCPServer::MCPServer(asio::any_io_executor executor, std::string name, std::string title,
                     std::string version, std::string instructions, std::vector<MCPTool> tools)
    : MCPServer(std::move(executor), std::move(name), std::move(title), std::move(version),
                std::move(instructions),
                [tools = std::make_shared<const std::vector<MCPTool>>(std::move(tools))]() -> asio::awaitable<ToolList> {
                  // Hands out the same list each time, without copying it. The coroutine reads
                  // tools through the lambda object, which lives in State, so the request awaiting
                  // it must hold the state.
                  co_return tools;
                }) {}

// The shift divides by 1,048,576 and rounds down: 16,777,216 bytes read as 16 MB, and a limit
// below one such unit would read as 0.
std::string MCPServer::tooLongAnswer(std::size_t limit) {
  return errorAnswer(invalidRequest,
                     "The message is longer than " + std::to_string(limit >> 20) +
                         " MB, the most this server reads; it was skipped",
                     Value(nullptr));
}

namespace {

// A member's value read on its own; nothing when it is missing or isn't JSON.
std::optional<Value> memberValue(const std::optional<std::string_view>& text) {
  // A JSON null comes back as a value, not as nothing, which is why lineOf also tests isNull.
  if (!text) return std::nullopt;
  try {
    return json::parse(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

MCPServer::Line MCPServer::lineOf(std::string_view line) {
  static constexpr std::array<std::string_view, 3> keys = {"method", "id", "params"};
  // The results follow the order of keys: 0 is the method, 1 the id, 2 the params.
  const auto members = json::topLevelMembers(text::trimmedWhitespaceAndNewlines(line), keys);
  // Whatever can't be sorted is of kind other and goes to respond, which words the error.
  if (!members) return {};
  const std::optional<Value> method = memberValue((*members)[0]);
  if (!method || !method->isString()) return {};
  std::optional<Value> id = memberValue((*members)[1]);
  // The same rule as in respondTo, and the two must agree: a null id makes a notification, which
  // gets no answer.
  const bool hasID = id && !id->isNull();
  const std::string& name = *method->stringPayload();
  if (name == "ping" && hasID) return {Line::Kind::ping, std::move(*id)};
  if (name == "notifications/cancelled" && !hasID) {
    // A notification's parameters are short: only they are read whole.
    const std::optional<Value> params = memberValue((*members)[2]);
    const Value* cancelled = params && params->isDict() ? params->find("requestId") : nullptr;
    if (cancelled != nullptr && !cancelled->isNull()) return {Line::Kind::cancellation, *cancelled};
    return {};
  }
  if (hasID) return {Line::Kind::request, std::move(*id)};
  return {};
}

// The server must live until this coroutine starts running; from then on the copied state is
// enough.
asio::awaitable<std::optional<std::string>> MCPServer::respondAside(std::string line) {
  // The state is fixed at creation, so this needs no turn on the strand.
  CancellationToken uncancelled;
  std::optional<std::string> answer = co_await respondTo(state_, std::move(line), std::move(uncancelled));
  co_return answer;
}

// shared_from_this throws std::bad_weak_ptr on a server no shared_ptr owns. The lambda moves its
// line away, so it can serve one run only.
asio::awaitable<std::optional<std::string>> MCPServer::respond(std::string line, CancellationToken cancellation) {
  return onStrand(shared_from_this(), [line = std::move(line), cancellation](MCPServer& server) mutable {
    server.assertOnStrand();
    return respondTo(server.state_, std::move(line), std::move(cancellation));
  });
}

}  // namespace brindlet
