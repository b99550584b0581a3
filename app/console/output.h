#pragma once
// How the program writes to its terminal: one line at a time, straight to the stream, written at
// once. The commands, the start of the application and the application itself share it.
#include <cstdio>
#include <string>
#include <utility>

namespace brindlet::console {

inline void writeLine(std::FILE* stream, std::string text) {
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// A failure's sentence on standard error, and the status to exit with.
inline int fail(std::string text, int status) {
  writeLine(stderr, std::move(text));
  return status;
}

}  // namespace brindlet::console
