#pragma once
// How the program writes to its terminal: one line at a time, straight to the stream, written at
// once, shown as visible() shows text from outside. The commands, the start of the application
// and the application itself share it.
#include <cstdio>
#include <string>
#include <utility>

#include "console/visible_text.h"

namespace brindlet::console {

inline void writeLine(std::FILE* stream, std::string_view text) {
  const std::string line = visible(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

// A failure's sentence on standard error, and the status to exit with.
inline int fail(std::string text, int status) {
  writeLine(stderr, std::move(text));
  return status;
}

}  // namespace brindlet::console
