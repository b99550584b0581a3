#pragma once
// How the commands write: one line at a time, straight to the stream, written at once.
#include <cstdio>
#include <string>
#include <utility>

namespace brindlet::cli {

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

}  // namespace brindlet::cli
