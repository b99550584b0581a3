/*
 * Builds both texts from one executable path: the command quotes it for the shell, the snippet
 * leaves escaping to the JSON writer.
 */
#include "authoring/connection.h"

#include <exception>

#include "model/json.h"
#include "model/value.h"

namespace brindlet::Authoring {

namespace {

// One word for a POSIX shell, whatever the path holds.
std::string shellQuoted(const std::string& path) {
  std::string quoted = "'";
  // A single quote can't stand inside single quotes, so it closes the string, adds an escaped
  // quote and reopens: it's becomes 'it'\''s'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

Connection connection(const std::string& executable) {
  Connection texts;
  texts.claudeCode = "claude mcp add --scope user brindlet -- " + shellQuoted(executable) + " mcp";
  const Value server = Value::dict({{"command", executable}, {"args", Value::list({"mcp"})}});
  try {
    texts.settings = json::write(Value::dict({{"mcpServers", Value::dict({{"brindlet", server}})}}),
                                 {.pretty = true, .escapeSlashes = false});
  } catch (const std::exception&) {
    texts.settings.clear();
  }
  return texts;
}

}  // namespace brindlet::Authoring
