#pragma once
// Lines of a file descriptor: each ends at a line feed, a carriage return, or a carriage return
// followed by a line feed, and the ending is not part of the line. A last line without an
// ending still counts.
#include <optional>
#include <string>

namespace brindlet::AuthoringCLI {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line, or nothing at the end of the input or when reading failed (then failed()).
  // Blocks until a whole line has arrived.
  std::optional<std::string> next();
  bool failed() const { return failed_; }

 private:
  bool fill();

  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool skipLineFeed_ = false;  // the last line ended with a carriage return
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace brindlet::AuthoringCLI
