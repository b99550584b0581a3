#pragma once
// Output of the authoring commands and the MCP server: straight to the file descriptors, unbuffered, each text in
// one write (continued only when the system takes part of it), so that answers never
// interleave and nothing waits in a buffer when the process ends.
#include <string_view>

namespace brindlet::AuthoringCLI {

// The text as the terminal shows text from outside (console::visible), to standard output.
void writeOut(std::string_view text);
// The message as one line (console::oneLine: its own line breaks escaped too), and a line break,
// to standard error.
void writeError(std::string_view message);
// A protocol's message as it is, to standard output.
void writeMessage(std::string_view text);

}  // namespace brindlet::AuthoringCLI
