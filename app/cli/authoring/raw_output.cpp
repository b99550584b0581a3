#include "cli/authoring/raw_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/visible_text.h"

namespace brindlet::AuthoringCLI {

namespace {

// A reader that has gone away loses the rest; the command goes on.
void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void writeOut(std::string_view text) { writeAll(STDOUT_FILENO, console::visible(text)); }

void writeError(std::string_view message) { writeAll(STDERR_FILENO, console::oneLine(message) + "\n"); }

void writeMessage(std::string_view text) { writeAll(STDOUT_FILENO, text); }

}  // namespace brindlet::AuthoringCLI
