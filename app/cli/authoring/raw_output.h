#pragma once
// Output of the authoring commands: straight to the file descriptors, unbuffered, each text in
// one write (continued only when the system takes part of it), so that answers never
// interleave and nothing waits in a buffer when the process ends.
#include <string_view>

namespace brindlet::AuthoringCLI {

// The text as it is, to standard output.
void writeOut(std::string_view text);
// The message and one line break, to standard error.
void writeError(std::string_view message);

}  // namespace brindlet::AuthoringCLI
