#pragma once
// How the program writes to its terminal: one line at a time, straight to the stream, written at
// once, shown as oneLine() shows text from outside, so a name or message that holds a line break
// can't forge a line of its own. The commands, the start of the application and the application
// itself share it.
#include <cstdio>
#include <string>
#include <utility>

#include "console/visible_text.h"

namespace brindlet::console {

namespace detail {
inline void write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}
}  // namespace detail

// One line: every line break in the text is escaped.
inline void writeLine(std::FILE* stream, std::string_view text) { detail::write(stream, oneLine(text) + '\n'); }

// A text of the program's own that runs over several lines (a usage), its lines kept.
inline void writeLines(std::FILE* stream, std::string_view text) { detail::write(stream, visible(text) + '\n'); }

// A failure's sentence on standard error, and the status to exit with.
inline int fail(std::string text, int status) {
  writeLine(stderr, std::move(text));
  return status;
}

}  // namespace brindlet::console
